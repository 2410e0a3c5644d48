#!/usr/bin/env bash
# The folders of the core form layers: a file includes from its own folder and from lower layers
# only, so the formats and computations never depend on what shows them. A folder may not include
# another folder of its own layer either. support/ (below every layer) and boot/ include nothing of
# the core. A new folder of src/core needs a layer here (and in docs/ARCHITECTURE.md).
set -u
src=$2
declare -A layer=(
  [lang]=0 [model]=0 [instrument]=0 [print]=0
  [settings]=1 [compute]=1 [help]=1
  [tarvo]=2 [zox]=2 [link]=2
  [torvel]=3
  [export]=4 [formats]=4
  [present]=5
  [charts]=6
  [workspace]=7
  [edit]=8
)
# Arrows still to remove, as "file included" pairs, each taken out with its include (none today).
known=()
fail=0
cd "$src/src" || exit 1
for dir in core/*/; do
  from=$(basename "$dir")
  if [ -z "${layer[$from]+x}" ]; then
    echo "core/$from has no layer in $0"
    fail=1
    continue
  fi
  while IFS=: read -r file _ text; do
    to=$(sed -E 's|.*"core/([a-z]+)/.*|\1|' <<<"$text")
    [ "$to" = "$from" ] && continue
    target=$(sed -E 's|.*"(core/[^"]+)".*|\1|' <<<"$text")
    if [ -z "${layer[$to]+x}" ]; then
      echo "$file includes $target from a folder without a layer"
      fail=1
    elif [ "${layer[$to]}" -ge "${layer[$from]}" ]; then
      allowed=0
      for k in "${known[@]}"; do [ "$k" = "${file#core/} $target" ] && allowed=1; done
      [ $allowed = 1 ] && continue
      echo "$file includes $target: core/$from (layer ${layer[$from]}) may include lower layers only"
      fail=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"core/[a-z]+/' "$dir")
done
for lower in support boot; do
  if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core|cli|app)/' "$lower"; then
    echo "$lower/ includes from the core or a front end"
    fail=1
  fi
done
exit $fail
