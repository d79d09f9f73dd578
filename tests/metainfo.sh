#!/usr/bin/env bash
# The metainfo as AppStream's validator reads it: no error, warning or info,
# but for the two this project answers for, each said out loud.
# Usage: metainfo.sh METAINFO
source "$(dirname "$0")/lib/harness.sh"
metainfo=$1
# The validator reports a missing file and passes.
[[ -s "$metainfo" ]] || fail "no metainfo at $metainfo"

status=0
report=$(appstreamcli validate --no-net --format=yaml "$metainfo" 2>&1) || status=$?
validator=$(sed -n 's/^Validator: //p' <<<"$report")
passed=$(sed -n 's/^Passed: //p' <<<"$report")
[[ -n "$validator" && -n "$passed" ]] || fail "appstreamcli gave no report (status $status): $report"
echo "AppStream $validator: passed: $passed (status $status)"

# One line per issue: tag, severity, hint.
issues=$(awk '
    function flush() { if (tag != "") print tag, severity, hint; tag = severity = hint = "" }
    /^- tag: / { flush(); tag = $3 }
    /^  severity: / { severity = $2 }
    /^  hint: / { sub(/^  hint: /, ""); hint = $0 }
    END { flush() }' <<<"$report")

wrong=()
while read -r tag severity hint; do
    [[ -n "$tag" && "$severity" != pedantic ]] || continue
    if [[ "$tag" == url-homepage-missing ]]; then
        echo "the one remaining warning: url-homepage-missing: the project has no homepage to name"
    elif [[ "$tag $hint" == "unknown-tag developer" && "$validator" == 0.* ]]; then
        # <developer> is the current form; AppStream before 1.0 knows only <developer_name>.
        echo "AppStream $validator does not know the <developer> element (info)"
    else
        wrong+=("$severity $tag $hint")
    fi
done <<<"$issues"
((${#wrong[@]} == 0)) || { printf '%s\n' "$report" >&2; fail "$(printf '%s; ' "${wrong[@]}")"; }
if [[ "$passed" != yes ]]; then
    grep -q '^url-homepage-missing ' <<<"$issues" ||
        fail "the validator failed (status $status) with no issue to show for it: $report"
fi
echo "metainfo: valid"
