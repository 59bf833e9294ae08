#!/usr/bin/env bash
# Builds the Debian package once and checks it with Debian's own tools: its
# contents, the menu entry, the AppStream data, lintian, and the program
# started from the unpacked files (also as an ordinary user whose program
# folder is read-only, which must fall back to the per-user folder).
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/kervala_*.deb)

echo "== contents"
dpkg-deb -c "$deb" | tee "$work/contents"
for path in ./usr/bin/kervala \
    ./usr/share/applications/ru.kervala.Kervala.desktop \
    ./usr/share/icons/hicolor/scalable/apps/ru.kervala.Kervala.svg \
    ./usr/share/icons/hicolor/48x48/apps/ru.kervala.Kervala.png \
    ./usr/share/icons/hicolor/256x256/apps/ru.kervala.Kervala.png \
    ./usr/share/metainfo/ru.kervala.Kervala.metainfo.xml \
    ./usr/share/man/man1/kervala.1.gz \
    ./usr/share/doc/kervala/copyright \
    ./usr/lib/kervala/libkervala_camera.so \
    ./usr/lib/kervala/libkervala_phoneserver.so \
    ./usr/lib/kervala/libkervala_spreadsheet.so; do
    grep -q " $path\$" "$work/contents" || fail "missing $path"
done
grep -q ' root/root ' "$work/contents" || fail "files not owned by root"
grep -E '^-rwxr-xr-x .* \./usr/bin/kervala$' "$work/contents" >/dev/null || fail "binary not executable"

echo "== control"
dpkg-deb -f "$deb" Package Version Depends | tee "$work/control"
grep -q "^Version: $version\$" "$work/control" || fail "version"
# Computed from the linked libraries, plus the plugins loaded at run time.
# The modules' libraries are named too, though the program itself does not link them.
for dep in libqt6core6 libqt6widgets6 libsqlite3-0 libqt6sql6-sqlite \
    libqt6multimedia6 libcpp-httplib libxlsxwriter libgsf-1-114; do
    grep -q "$dep" "$work/control" || fail "Depends lacks $dep"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
# The heavy libraries are the modules' own: the program starts without them.
if readelf -d "$root/usr/bin/kervala" | grep -E 'Multimedia|httplib|xlsxwriter|gsf'; then
    fail "the program links a module's library"
fi
file "$root/usr/share/icons/hicolor/48x48/apps/ru.kervala.Kervala.png" | grep -q '48 x 48' || fail "48 px icon size"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/ru.kervala.Kervala.desktop"
grep -q '^Exec=kervala$' "$root/usr/share/applications/ru.kervala.Kervala.desktop" || fail "Exec line"
grep -q '^Comment\[ru\]=' "$root/usr/share/applications/ru.kervala.Kervala.desktop" || fail "Russian comment"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/ru.kervala.Kervala.metainfo.xml"

echo "== manual page"
zcat "$root/usr/share/man/man1/kervala.1.gz" | grep -qF 'create\-database' || fail "man page"

echo "== lintian"
lintian --fail-on error "$deb"

echo "== the unpacked program"
program="$root/usr/bin/kervala"
[[ $("$program" --version) == "kervala $version" ]] || fail "--version prints $("$program" --version)"
set +e
"$program" --no-such-option 2>"$work/err"
code=$?
set -e
[[ $code -eq 2 ]] || fail "unknown option exits with $code"
grep -q 'no-such-option' "$work/err" || fail "unknown option message"
"$program" --create-database "$work/new.mdb" --demo 5
[[ $(sqlite3 "$work/new.mdb" 'SELECT COUNT(*) FROM tools_sklad') -eq 5 ]] || fail "created database"

echo "== first start as an ordinary user with a read-only program folder"
home="$work/home"
mkdir -p "$home"
chmod -R a-w "$root/usr/bin"
run=(env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "$program")
if [[ $(id -u) -eq 0 ]]; then
    chown -R nobody:nogroup "$home"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
fi
"${run[@]}" >"$work/run.log" 2>&1 &
pid=$!
userDir="$home/.local/share/kervala"
for _ in $(seq 1 100); do
    [[ -s "$userDir/config/config.ini" ]] && break
    sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
cat "$work/run.log"
[[ -f "$userDir/kervala.mdb" ]] || fail "no database in $userDir"
[[ -d "$userDir/config" ]] || fail "no config/ in $userDir"
[[ $(sqlite3 "$userDir/kervala.mdb" "SELECT count(*) FROM sotrudniki WHERE hex(ULogin) = hex('admin')") == 1 ]] ||
    fail "the new store has no admin"
[[ -z $(ls -A "$root/usr/bin" | grep -v '^kervala$') ]] || fail "files written beside the program"
echo "package checks passed"
