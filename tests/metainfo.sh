#!/usr/bin/env bash
# The metainfo as AppStream's validator reads it: no error, warning, info or
# pedantic note, but for the two this project answers for, each said out loud.
# Usage: metainfo.sh METAINFO
source "$(dirname "$0")/lib/harness.sh"
metainfo=$1
# The validator reports a missing file and passes.
[[ -s "$metainfo" ]] || fail "no metainfo at $metainfo"

status=0
report=$(appstreamcli validate --no-net --format=yaml "$metainfo" 2>&1) || status=$?
# AppStream before 1.2 reports in YAML's block style, 1.2 in its flow style
# (JSON's shape): both read as "key: value" lines once the indentation,
# list dashes, quotes and commas are gone.
fields=$(sed -E 's/^[[:space:]]*(- )?//; s/,$//; s/^"([A-Za-z]+)": /\1: /; s/^([A-Za-z]+): "(.*)"$/\1: \2/' <<<"$report")
validator=$(sed -n 's/^Validator: //p' <<<"$fields")
passed=$(sed -n 's/^Passed: //p' <<<"$fields")
[[ -n "$validator" && -n "$passed" ]] || fail "appstreamcli gave no report (status $status): $report"
echo "AppStream $validator: passed: $passed (status $status)"

# One line per issue: tag, severity, hint.
issues=$(awk '
    function flush() { if (tag != "") print tag, severity, hint; tag = severity = hint = "" }
    /^tag: / { flush(); tag = $2 }
    /^severity: / { severity = $2 }
    /^hint: / { sub(/^hint: /, ""); hint = $0 }
    END { flush() }' <<<"$fields")

wrong=()
while read -r tag severity hint; do
    [[ -n "$tag" ]] || continue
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
