#!/usr/bin/env bash
# scripts/play creates the local server's salt private from its first byte: whatever writes
# the salt (here a stand-in for tr) already finds the file readable by its owner only.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/server" "$work/build/src/app" "$work/shim"
printf '#!/bin/sh\nexit 0\n' > "$work/build/server/vantro-server"
printf '#!/bin/sh\nexit 0\n' > "$work/build/src/app/vantro-wheel"
real_tr=$(command -v tr)
cat > "$work/shim/tr" <<SHIM
#!/bin/sh
[ -f /dev/stdout ] && stat -L -c %a /dev/stdout >> "$work/modes"
exec "$real_tr" "\$@"
SHIM
chmod +x "$work/build/server/vantro-server" "$work/build/src/app/vantro-wheel" "$work/shim/tr"
# The play script takes the build folder relative to the source tree.
ln -s "$work/build" "$root/build-play-salt-test.$$"
trap 'rm -f "$root/build-play-salt-test.$$"; rm -rf "$work"' EXIT
(umask 022 && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/shim:$PATH" \
  "$root/scripts/play" "build-play-salt-test.$$" >/dev/null 2>&1)
salt="$work/build/server-salt"
[ -s "$salt" ] || { echo "no salt written"; exit 1; }
[ "$(stat -c %a "$salt")" = 600 ] || { echo "salt mode $(stat -c %a "$salt")"; exit 1; }
[ -s "$work/modes" ] || { echo "the salt was not written through tr"; exit 1; }
if grep -qv '^600$' "$work/modes"; then echo "salt written while its mode was $(sort -u "$work/modes" | tr '\n' ' ')"; exit 1; fi
echo "salt private from its first byte"
