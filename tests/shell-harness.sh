#!/usr/bin/env bash
# The shell tests' harness at a test's end: what the test started is stopped,
# anything that outlives that fails it, its folder goes, and a failure keeps
# its status and its report through the clean-up. Usage: shell-harness.sh
source "$(dirname "$0")/lib/harness.sh"
lib=$(cd "$(dirname "$0")/lib" && pwd)
export OUT=$TEST_TMP/out # what a case's test leaves for the checks below
mkdir "$OUT"

# Each case is the body of a test on the harness; the processes it names in
# $OUT/pids must be gone when it has ended.
# A sleep started on the list; it runs before it is asked to stop (a TERM
# that comes between the fork and the start is the harness's to resend).
sleeping() { wait_until "[[ \"\$(cat /proc/$1/comm 2>/dev/null)\" == sleep ]]" 5 "sleep $1 to run"; }
sleeper() { sleep 100 & STARTED+=($!); echo $! >>"$OUT/pids"; sleeping $!; }
passes() { sleeper; }
step_fails() { sleeper; false; }
exits_3() { sleeper; exit 3; }
ignores_term() {
    (trap '' TERM; touch "$OUT/ignoring"; exec sleep 100) &
    STARTED+=($!)
    echo $! >>"$OUT/pids"
    wait_until '[[ -e "$OUT/ignoring" ]]' 5 "the process to ignore TERM"
}
stray_in_folder() {
    # As a compositor starts its X server: not on the list, but named by the folder.
    touch "$TEST_TMP/log"
    tail -f "$TEST_TMP/log" >/dev/null 2>&1 &
    echo $! >>"$OUT/pids"
}
ended_not_collected() {
    # Its parent, not the test's shell, never collects it, and outlives the
    # test (the checks below end it).
    bash -c 'sleep 0.1 & echo $! >"$OUT/ended"; exec sleep 100' >/dev/null 2>&1 &
    echo $! >"$OUT/parent"
    wait_until '[[ -s "$OUT/ended" ]] && ! running "$(<"$OUT/ended")"' 5 "the child to end"
    STARTED+=("$(<"$OUT/ended")")
}
subshell_own() {
    sleeper
    (clean_up_subshell; sleep 100 & STARTED+=($!); echo $! >"$OUT/child"; sleeping $!)
    running "$(<"$OUT/pids")" || fail "the subshell stopped the test's process"
    running "$(<"$OUT/child")" && fail "the subshell's process outlived it"
    return 0
}
at_exit_first() {
    sleeper
    at_exit 'running "$(<"$OUT/pids")" && touch "$OUT/seen"'
}
cases_apart() {
    # The first case fails at its second step; the second still runs, and each
    # one's process ends with it.
    first() { sleeper; false; touch "$OUT/went-on"; }
    second() { ! running "$(<"$OUT/pids")" || fail "the failed case's process outlived it"; sleeper; }
    run_case first first
    run_case second second
    [[ ! -e "$OUT/went-on" ]] || fail "the failed case went on"
    [[ "${FAILED_CASES[*]}" == first ]] || fail "failed cases: ${FAILED_CASES[*]}"
    ! running "$(sed -n 2p "$OUT/pids")" || fail "the second case's process outlived it"
}

# case | its exit status | what its stderr says (a pattern; "" for nothing)
cases=(
    "passes|0|"
    "step_fails|1|FAIL: *\"false\" exited with status 1"
    "exits_3|3|"
    "ignores_term|1|FAIL: outlived the test: *sleep 100"
    "stray_in_folder|1|FAIL: outlived the test: *tail -f"
    "ended_not_collected|0|"
    "subshell_own|0|"
    "at_exit_first|0|"
    "cases_apart|0|FAIL: first: *\"false\" exited with status 1"
)

failures=0
for row in "${cases[@]}"; do
    IFS='|' read -r name status expected <<<"$row"
    rm -f "$OUT"/*
    seen=0
    # A second is plenty here for what ends when asked.
    errors=$(TAVRELLO_TEST_STOP_SECONDS=1 bash -c "source '$lib/harness.sh'
        echo \"\$TEST_TMP\" >\"\$OUT/folder\"
        $(declare -f sleeping sleeper "$name"); $name" 2>&1 >/dev/null) || seen=$?
    problems=()
    ((seen == status)) || problems+=("exit status $seen, not $status")
    if [[ -z "$expected" ]]; then
        [[ -z "$errors" ]] || problems+=("it said: $errors")
    else
        # shellcheck disable=SC2053 # a pattern
        [[ "$errors" == *$expected* ]] || problems+=("it said '$errors', not '$expected'")
    fi
    [[ ! -s "$OUT/parent" ]] || kill "$(<"$OUT/parent")"
    for pid in $(cat "$OUT/pids" 2>/dev/null); do
        running "$pid" && { problems+=("process $pid still runs"); kill -9 "$pid"; }
    done
    [[ -s "$OUT/folder" ]] || problems+=("no folder named")
    [[ ! -e "$(cat "$OUT/folder")" ]] || problems+=("its folder is left")
    [[ $name != at_exit_first || -e "$OUT/seen" ]] || problems+=("the command at the end came after the stop")
    # One report: the case's, not the test's shell's too.
    [[ $name != cases_apart || $(grep -c FAIL <<<"$errors") == 1 ]] || problems+=("it said: $errors")
    if ((${#problems[@]})); then
        echo "FAIL: $name: $(printf '%s; ' "${problems[@]}")" >&2
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
done
((failures == 0)) || fail "$failures of ${#cases[@]} cases failed"
echo "shell-harness: passed"
