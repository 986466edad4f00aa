#!/usr/bin/env bash
# Runs examples/ansible/check.yml with Ansible's local connection over five
# inventory hosts on this machine, each with an install folder of its own
# under a temporary folder: two good installs, one broken (a file removed, an
# extra file in a counted folder), one given a manifest that draws a note
# (status 2 under --strict) and one where nothing can be put. Then reads
# what was gathered on the controller.
# Nothing is left behind and nothing goes over the network: Ansible's home,
# configuration and temporary folders all lie in the temporary folder.
set -uo pipefail
ansible_playbook=$1
checker=$(realpath "$2") || exit 1
playbook=$(realpath "$3") || exit 1
demo=$(realpath "$4") || exit 1

work=$(mktemp -d)
# KEEP=1 keeps the folder, to look into after a failure.
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
real_home=${HOME:-/root}
had_dot_ansible=0
[ -e "$real_home/.ansible" ] && had_dot_ansible=1
beside_playbook=$(dirname "$playbook")/reports
had_reports=0
[ -e "$beside_playbook" ] && had_reports=1

export HOME=$work/home ANSIBLE_HOME=$work/ansible-home
export ANSIBLE_CONFIG=$work/ansible.cfg
export ANSIBLE_LOCAL_TEMP=$work/ansible-local ANSIBLE_REMOTE_TEMP=$work/ansible-remote
export ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0 ANSIBLE_RETRY_FILES_ENABLED=0
export LC_ALL=C.UTF-8
mkdir -p "$HOME"
cat >"$ANSIBLE_CONFIG" <<CFG
[defaults]
interpreter_python = $(command -v python3)
CFG

failures=0
fail() { echo "FAIL: $*"; ((failures++)); }

for host in good1 good2 broken noted; do
    mkdir -p "$work/hosts/$host"
    cp -r "$demo" "$work/hosts/$host/app"
    rm -f "$work/hosts/$host/app/Test.xml"
done
rm "$work/hosts/broken/app/bin/demo.exe"
touch "$work/hosts/broken/app/bin/plugins/extra.dll"
# The demonstration manifest with one file line indented: a note.
sed 's|^<fileName>demo.cfg|  <fileName>demo.cfg|' "$demo/Test.xml" >"$work/noted.xml"

inventory=$work/inventory.ini
{
    echo "[tessarin]"
    for host in good1 good2 broken; do
        echo "$host tessarin_root=$work/hosts/$host/app tessarin_host_dir=$work/hosts/$host/tessarin"
    done
    echo "noted tessarin_root=$work/hosts/noted/app tessarin_host_dir=$work/hosts/noted/tessarin tessarin_manifest=$work/noted.xml"
    # A host where nothing can be put: its folder would lie below a file.
    echo "lost tessarin_root=$work/hosts/good1/app tessarin_host_dir=$work/noted.xml/tessarin"
    echo "[tessarin:vars]"
    echo "ansible_connection=local"
    echo "tessarin_program=$checker"
    echo "tessarin_manifest=$demo/Test.xml"
    echo "tessarin_reports=$work/reports"
} >"$inventory"

# run EXPECTED-STATUS ARGS...: the playbook's own exit status
run() {
    local expected=$1
    shift
    "$ansible_playbook" -i "$inventory" "$playbook" "$@" >"$work/out" 2>&1
    local status=$?
    if [[ $status != "$expected" ]]; then
        fail "ansible-playbook $* exited $status, wanted $expected"
        cat "$work/out"
    fi
}

# json_value HOST PYTHON-EXPRESSION: over the gathered report as `r`
json_value() {
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' \
        "$work/reports/$1/report.json" "$2" 2>&1
}

expect() { # WHAT GOT WANTED
    [[ $2 == "$3" ]] || fail "$1: got [$2], wanted [$3]"
}

run 2
for host in good1 good2 broken noted; do
    [ -f "$work/reports/$host/report.json" ] || fail "no report gathered from $host"
done
expect "good1 status" "$(cat "$work/reports/good1/status")" 0
expect "good2 status" "$(cat "$work/reports/good2/status")" 0
expect "broken status" "$(cat "$work/reports/broken/status")" 1
expect "noted status" "$(cat "$work/reports/noted/status")" 2
expect "good1 rows" "$(json_value good1 '(r["ok"], r["errors"])')" "(5, 0)"
expect "broken missing" "$(json_value broken '[x["reason"]["kind"] for x in r["rows"] if x["text"] == "\\bin\\demo.exe"]')" "['missing']"
expect "broken unlisted" "$(json_value broken '[u["names"] for u in r["unlisted"]]')" "[['extra.dll']]"
expect "noted note" "$(grep -c 'line 7' "$work/reports/noted/report.err")" 1
expect "failed hosts" "$(cut -d: -f1 "$work/reports/failed-hosts.txt" | paste -sd ' ')" "broken noted lost"
grep -qx 'lost: no result: unreachable, or a task failed before the check' "$work/reports/failed-hosts.txt" ||
    fail "the summary line of lost: $(grep '^lost' "$work/reports/failed-hosts.txt")"
grep -q '^broken: some check failed: .*\\bin\\demo.exe (missing).*not listed: extra.dll$' "$work/reports/failed-hosts.txt" ||
    fail "the summary line of broken: $(grep '^broken' "$work/reports/failed-hosts.txt")"
grep -q 'broken: some check failed' "$work/out" || fail "the play's output does not list broken"
grep -q '^noted: manifest problem .*line 7: a <fileName> line is read only from the first column' "$work/reports/failed-hosts.txt" ||
    fail "the summary line of noted: $(grep '^noted' "$work/reports/failed-hosts.txt")"

# The summary on its own, from what was gathered.
cp "$work/reports/failed-hosts.txt" "$work/failed-hosts.txt"
rm "$work/reports/failed-hosts.txt"
run 2 --tags summary
cmp -s "$work/reports/failed-hosts.txt" "$work/failed-hosts.txt" ||
    fail "the summary on its own differs: $(cat "$work/reports/failed-hosts.txt")"

# JUnit, over the good hosts only: the playbook passes. The summary play
# runs under --limit as long as localhost is named too.
run 0 -e tessarin_format=junit --limit good1,good2,localhost
for host in good1 good2; do
    expect "$host status (junit)" "$(cat "$work/reports/$host/status")" 0
    grep -q 'name="\\bin\\demo.exe"' "$work/reports/$host/report.xml" ||
        fail "the JUnit report of $host has no test case \\bin\\demo.exe"
    ! grep -q '<failure' "$work/reports/$host/report.xml" || fail "the JUnit report of $host has a failure"
done
expect "failed hosts (good only)" "$(wc -c <"$work/reports/failed-hosts.txt")" 0
grep -q '2 hosts checked, all passed' "$work/out" || fail "the play's output does not say all passed"

# A limit without localhost, which would skip the summary, is refused
# before anything is put on a host.
run 2 --limit good1
grep -q "leaves out localhost, where the summary of failed hosts runs: add it, as in --limit 'good1,localhost'" "$work/out" ||
    fail "a limit without localhost is not refused: $(cat "$work/out")"

# Nothing of Ansible's own outside the temporary folder, nor in its home.
leftovers=$(find "$HOME" -mindepth 1)
[ -z "$leftovers" ] || fail "Ansible wrote to its home: $leftovers"
((had_dot_ansible)) || [ ! -e "$real_home/.ansible" ] || fail "$real_home/.ansible was written"
((had_reports)) || [ ! -e "$beside_playbook" ] || fail "reports were gathered into $beside_playbook"

((failures == 0)) && echo "all gathered results as expected"
exit $((failures > 0))
