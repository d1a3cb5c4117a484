#!/bin/sh
# install_test.sh BUILD SOURCE VERSION HAS_QT
# Installs into a scratch DESTDIR, then checks the files, validates them with the desktop's own
# tools and runs the installed programs.
set -u
build=$1 source=$2 version=$3 has_qt=$4
if [ "$has_qt" != 1 ]; then
    echo "skipped: a build without Qt has no programs to install"
    exit 77
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$dest/install.log" 2>&1 || {
    cat "$dest/install.log"
    echo "FAIL: cmake --install"
    exit 1
}
usr=$dest/usr
share=$usr/share

# Every file in place.
expected="games/quadrel games/quadrel-layout-manager games/quadrel-tool libexec/quadrel/quadrel-render
share/applications/org.quadrel.Quadrel.desktop share/applications/org.quadrel.QuadrelLayoutManager.desktop
share/metainfo/org.quadrel.Quadrel.metainfo.xml share/metainfo/org.quadrel.LayoutManager.metainfo.xml
share/mime/packages/quadrel.xml
share/man/man1/quadrel.1.gz share/man/man1/quadrel-layout-manager.1.gz share/man/man1/quadrel-tool.1.gz
share/doc/quadrel/copyright share/doc/quadrel/changelog.gz
share/doc/quadrel/manual/manual.html share/doc/quadrel/manual/naked-single.png"
for icon in apps/org.quadrel.Quadrel apps/org.quadrel.LayoutManager mimetypes/application-x-quadrel-layout; do
    expected="$expected share/icons/hicolor/scalable/${icon%/*}/${icon#*/}.svg"
    for size in 16 22 24 32 48 64 128 256; do
        expected="$expected share/icons/hicolor/${size}x${size}/$icon.png"
    done
done
for example in "$source"/examples/*.qd2; do
    expected="$expected share/quadrel/examples/${example##*/}"
done
for f in $expected; do
    [ -s "$usr/$f" ] || fail "missing $f"
done
for program in quadrel quadrel-layout-manager quadrel-tool; do
    [ -x "$usr/games/$program" ] || fail "$program is not executable"
done

# The launchers, the metadata and the file type agree with each other and pass their validators.
for pair in org.quadrel.Quadrel:org.quadrel.Quadrel org.quadrel.LayoutManager:org.quadrel.QuadrelLayoutManager; do
    app=${pair%:*}
    desktop=$share/applications/${pair#*:}.desktop
    desktop-file-validate "$desktop" || fail "desktop-file-validate $app.desktop"
    grep -qx "Icon=$app" "$desktop" || fail "$app.desktop names another icon"
    grep -qx "MimeType=application/x-quadrel-layout;" "$desktop" || fail "$app.desktop lacks the file type"
    appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" ||
        fail "appstreamcli validate $app.metainfo.xml"
    grep -q "<release version=\"$version\"" "$share/metainfo/$app.metainfo.xml" ||
        fail "$app.metainfo.xml has no release $version"
done
xmllint --noout "$share/mime/packages/quadrel.xml" || fail "quadrel.xml is not well-formed"
mime=$dest/mime
mkdir -p "$mime/packages"
cp "$share/mime/packages/quadrel.xml" "$mime/packages/"
update-mime-database "$mime" >/dev/null 2>&1 || fail "update-mime-database refuses quadrel.xml"
[ -f "$mime/application/x-quadrel-layout.xml" ] || fail "update-mime-database made no application/x-quadrel-layout"
# Without a stated default, a desktop opens a file with the first launcher the cache lists.
cp -r "$share/applications" "$dest/launchers"
update-desktop-database "$dest/launchers" || fail "update-desktop-database"
default=$(sed -n 's/^application\/x-quadrel-layout=\([^;]*\);.*/\1/p' "$dest/launchers/mimeinfo.cache")
[ "$default" = org.quadrel.Quadrel.desktop ] || fail "a .qd2 opens with $default, not the player"
grep -q "^application/x-quadrel-layout=.*org.quadrel.QuadrelLayoutManager.desktop" "$dest/launchers/mimeinfo.cache" ||
    fail "the layout manager is not offered for a .qd2"

# The manual pages render without warnings and name the installed examples folder.
for page in quadrel quadrel-layout-manager quadrel-tool; do
    man_file=$share/man/man1/$page.1.gz
    warnings=$(MANWIDTH=100 man --warnings -E ascii -l "$man_file" 2>&1 >"$dest/$page.txt") ||
        fail "man -l $page.1"
    [ -z "$warnings" ] || fail "man -l $page.1 warns: $warnings"
    grep -q "/usr/share/quadrel/examples" "$dest/$page.txt" || fail "$page.1 does not name the examples folder"
done

# The changelog's newest entry is this version, as the package's tools expect.
gzip -dc "$share/doc/quadrel/changelog.gz" | head -1 | grep -q "^quadrel ($version) " ||
    fail "changelog.gz does not start with version $version"

# The installed tool runs, agrees with its manual page, and accepts every installed example.
tool=$usr/games/quadrel-tool
[ "$("$tool" --version)" = "quadrel-tool $version" ] || fail "quadrel-tool --version is not $version"
"$tool" --help >"$dest/help.txt" || fail "quadrel-tool --help"
for command in $(sed -n 's/^  quadrel-tool \([a-z][a-z-]*\).*/\1/p' "$dest/help.txt"); do
    grep -qw "quadrel-tool $command" "$dest/quadrel-tool.txt" || fail "quadrel-tool.1 lacks the command $command"
done
for option in $(grep -o -- '--[a-z][a-z-]*' "$dest/help.txt" | sort -u); do
    grep -qw -- "$option" "$dest/quadrel-tool.txt" || fail "quadrel-tool.1 lacks the option $option"
done
for example in "$share"/quadrel/examples/*.qd2; do
    "$tool" check "$example" >/dev/null || fail "quadrel-tool check ${example##*/}"
done
# render runs the installed helper program.
QT_QPA_PLATFORM=offscreen "$tool" render "$share/quadrel/examples/samurai.qd2" "$dest/samurai.png" &&
    [ -s "$dest/samurai.png" ] || fail "quadrel-tool render"

# The installed windows start (libraries and plugins found) and keep running until stopped.
for program in quadrel quadrel-layout-manager; do
    QT_QPA_PLATFORM=offscreen timeout 3 "$usr/games/$program" >/dev/null 2>&1
    rc=$?
    [ $rc -eq 124 ] || fail "$program stopped by itself (status $rc)"
done

[ $failures -eq 0 ] || exit 1
echo "installed tree complete and valid"
