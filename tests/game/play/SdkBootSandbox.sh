#!/usr/bin/env bash
# Two headless runs of the program against one sandbox (its state kept between them): the SDK
# boots, the first run announces the install, each run asks the status with the identifiers of
# the stand-ins' data. Usage: SdkBootSandbox.sh REPO GAME SANDBOX WORK
set -euo pipefail
repo=$1 game=$2 sandbox=$3 work=$4
rm -rf "$work"
export SANDBOX_PORT=0
for run in 1 2; do
    out=$("$repo/scripts/with-sandbox" "$game" "$sandbox" "$work" --headless --verbose --frames 120 2>&1)
    echo "$out"
    record=$(grep '^sandbox user ' <<<"$out" || true)
    [ "$(grep -c . <<<"$record")" = 1 ] || { echo "[error] run $run: expected one install, got: $record"; exit 1; }
    grep -q "idfv=a8b9c0d1-e2f3-4a5b-8c6d-7e8f9a0b1c2d idfa=6f1c2a5e-3b7d-4e8a-9c0f-1d2e3f4a5b6c" <<<"$record" ||
        { echo "[error] run $run: the identifiers of the stand-ins are not in the record"; exit 1; }
    grep -q "first-launches=1 status-requests=$run\$" <<<"$record" ||
        { echo "[error] run $run: expected one first launch and $run status requests"; exit 1; }
done
echo "sandbox record as expected"
