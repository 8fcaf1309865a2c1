#!/usr/bin/env bash
# The program boots the SDK against a sandbox started here, on a device whose connectivity
# probe passes without leaving the machine. Usage: SdkBootSandbox.sh GAME SANDBOX WORK FRAMES
set -euo pipefail
game=$1 sandbox=$2 work=$3 frames=$4
rm -rf "$work"
mkdir -p "$work"
"$sandbox" --port 0 --state-dir "$work" >"$work/sandbox.out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 200); do
    url=$(sed -n 's/^sandbox listening on \(http:[^ ]*\).*/\1/p' "$work/sandbox.out" | head -n 1)
    [ -n "$url" ] && break
    sleep 0.05
done
[ -n "$url" ] || { echo "[error] the sandbox did not start"; cat "$work/sandbox.out"; exit 1; }
cat >"$work/profile.json" <<JSON
{
  "internet": {"httpProbeUrls": [], "pingAnswers": true},
  "remoteConfig": {"APIService": {"apiBaseUrl": "$url", "consentRegionUrl": "$url/plarnest/location/attributes"}}
}
JSON
"$game" --headless --frames "$frames" --data-dir "$work/data" --device-profile "$work/profile.json" 2>&1
