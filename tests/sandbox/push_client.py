#!/usr/bin/env python3
"""An independent websocket client of the sandbox's push channel.

Usage: push_client.py URL COUNT OUT_DIR
Connects to URL, writes the first COUNT binary frames to OUT_DIR/frame-N.bin and exits 0;
exits 2 when a text frame comes, 3 when the connection ends first.
"""
import asyncio
import pathlib
import sys

import websockets


async def main(url, count, out_dir):
    async with websockets.connect(url, open_timeout=10) as ws:
        for n in range(count):
            try:
                frame = await asyncio.wait_for(ws.recv(), timeout=10)
            except websockets.ConnectionClosed:
                return 3
            if not isinstance(frame, bytes):
                return 2
            (out_dir / f"frame-{n}.bin").write_bytes(frame)
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main(sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3]))))
