#!/usr/bin/env bash
# flowmere-cli answers --help and --version and refuses unknown commands.
set -u
bin=$1
fail=0
"$bin/flowmere-cli" --help | grep -q "Usage: flowmere-cli" || { echo "help missing"; fail=1; }
"$bin/flowmere-cli" --version | grep -q "flowmere-cli " || { echo "version missing"; fail=1; }
"$bin/flowmere-cli" no-such-command 2>/dev/null && { echo "unknown command accepted"; fail=1; }
exit $fail
