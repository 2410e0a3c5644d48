#!/usr/bin/env bash
# The installed programs: `cmake --install` into a staging folder (DESTDIR), then the installed
# flowmere-cli and window run as a user with fresh HOME and XDG folders, find their data under
# share/flowmere/, keep the user's language choice in the user's config, and write nothing under
# the prefix. The desktop entry and the file-type declarations pass their validators.
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
build=$(dirname "$bin")
tmp=$(mktemp -d /tmp/flowmere-install.XXXXXX)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$tmp/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
prefix=$stage/usr
for f in bin/flowmere-cli bin/zox_upgrade share/flowmere/LANGUAGE.INI share/flowmere/Flowmere_EN.LNG \
         share/icons/hicolor/scalable/apps/flowmere.svg share/icons/hicolor/48x48/apps/flowmere.png \
         share/man/man1/flowmere-cli.1.gz share/man/man1/zox_upgrade.1.gz share/doc/flowmere/copyright; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for f in "$bin"/FlowmereManual_*.pdf; do
  [ -e "$f" ] || continue
  [ -e "$prefix/share/flowmere/$(basename "$f")" ] || fail "manual not installed: $(basename "$f")"
done
# Nothing the build tree's programs write beside themselves, nor the tools, is installed.
[ -z "$(ls "$prefix/bin" | grep -v -x -e flowmere -e flowmere-cli -e zox_upgrade || true)" ] || fail "extra programs: $(ls "$prefix/bin")"
[ ! -e "$prefix/share/flowmere/DEFAULT.LNG" ] && [ ! -e "$prefix/share/flowmere/Flowmere.INI" ] || fail "build-tree state installed"
# The manual pages come from the programs of this build (no stale copy).
zcat "$prefix/share/man/man1/flowmere-cli.1.gz" | grep -q -- 'files\\-from' || fail "flowmere-cli.1 lacks --files-from"

# A second language as a package of translations would add it; the user picks it (position 1) in
# their own LANGUAGE.INI, as the language dialog stores it for an installed program.
printf '[Languages]\r\nEN=English\r\nXX=Test\r\n' >"$prefix/share/flowmere/LANGUAGE.INI"
printf '[Text]\r\nVevadiForm_lbSiteName = "XX-Site:"\r\n' >"$prefix/share/flowmere/Flowmere_XX.LNG"
chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
snapshot >"$tmp/before"

export HOME=$tmp/home XDG_DATA_DIRS=$tmp/no-system-data XDG_RUNTIME_DIR=$tmp/runtime
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME FLOWMERE_NOW
mkdir -p "$HOME/.config/flowmere" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\r\nSelectedLanguage=1\r\n' >"$HOME/.config/flowmere/LANGUAGE.INI"
work=$tmp/work
mkdir -p "$work" && cp "$src/examples/zox/RIVER1.ZOX" "$work/"

cd "$work"
"$prefix/bin/flowmere-cli" show RIVER1.ZOX >"$tmp/show.txt" 2>"$tmp/show.err" || { cat "$tmp/show.err"; fail "installed show"; }
grep -q '^XX-Site:' "$tmp/show.txt" || { head -3 "$tmp/show.txt"; fail "the selected installed language is not in use"; }
grep -q 'Discharge' "$tmp/show.txt" || fail "no summary"
# The installed CLI finds its PDF module in the private library folder, from its own location.
if [ -e "$bin/flowmere_report_pdf.so" ]; then
  [ -n "$(find "$prefix" -path '*/lib*/flowmere/flowmere_report_pdf.so')" ] || fail "the PDF module is not installed"
  "$prefix/bin/flowmere-cli" export report RIVER1.ZOX --format pdf -o "$work/r.pdf" >/dev/null 2>"$tmp/pdf.err" ||
    { cat "$tmp/pdf.err"; fail "installed export report --format pdf"; }
  [ -s "$work/r.pdf" ] || fail "no PDF from the installed CLI"
fi

if [ -x "$prefix/bin/flowmere" ]; then
  QT_QPA_PLATFORM=offscreen "$prefix/bin/flowmere" RIVER1.ZOX --screenshot "$tmp/window.png" 2>"$tmp/window.err" \
    || { cat "$tmp/window.err"; fail "installed window"; }
  [ -s "$tmp/window.png" ] || fail "no screenshot"
  [ -e "$HOME/.local/share/flowmere/DEFAULT.LNG" ] || fail "the translators' template did not go to the user's data folder"
fi
"$prefix/bin/zox_upgrade" --help >/dev/null || fail "installed zox_upgrade --help"

snapshot >"$tmp/after"
diff "$tmp/before" "$tmp/after" >&2 || fail "the programs changed the install prefix"

# The desktop integration files as installed.
apps=$prefix/share/applications
if [ -e "$apps/flowmere.desktop" ]; then
  desktop-file-validate "$apps"/*.desktop || fail "desktop-file-validate"
  xmllint --noout "$prefix/share/mime/packages/flowmere.xml" || fail "xmllint"
  # Every type declared is opened by the window, and the window claims no type that is not declared
  # (text/tab-separated-values is the standard type of .TSV files).
  declared=$(grep -o 'mime-type type="[^"]*"' "$prefix/share/mime/packages/flowmere.xml" | cut -d'"' -f2 | sort)
  claimed=$(grep '^MimeType=' "$apps/flowmere.desktop" | cut -d= -f2 | tr ';' '\n' | grep -v -x -e '' -e text/tab-separated-values | sort)
  [ "$declared" = "$claimed" ] || fail "desktop MimeType ($claimed) and declared types ($declared) differ"
fi
desktop-file-validate "$src"/data/*.desktop || fail "desktop-file-validate (sources)"

# The declarations as the desktop reads them: a database built from the installed file alone.
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
  mkdir -p "$tmp/xdg/mime/packages"
  cp "$prefix/share/mime/packages/flowmere.xml" "$tmp/xdg/mime/packages/"
  update-mime-database "$tmp/xdg/mime" >/dev/null 2>&1 || fail "update-mime-database"
  cp "$src/examples/zox/RIVER1.ZOX" "$tmp/noname"
  printf 'a\tb\n1\t2\n' >"$tmp/plain.tsv"
  check_type() {
    local got
    got=$(XDG_DATA_HOME=$tmp/xdg XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/.*content-type: //p')
    [ "$got" = "$2" ] || fail "$1 is '$got', expected $2"
  }
  check_type "$work/RIVER1.ZOX" application/x-flowmere-zox
  check_type "$tmp/noname" application/x-flowmere-zox          # by its first bytes
  check_type "$src/examples/zox/CHECK.QQC" application/x-flowmere-qqc
  check_type "$src/examples/tarvo/clean/MEAS.cfg" application/x-flowmere-tarvo
  check_type "$src/examples/torvel/brevik_short.tsv" application/x-flowmere-torvel
  check_type "$tmp/plain.tsv" text/tab-separated-values         # other TSV files stay what they are
fi
echo "install tree: ok"
