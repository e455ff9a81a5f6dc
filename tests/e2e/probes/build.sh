#!/usr/bin/env bash
# build.sh OUT: builds the CD probes into the folder OUT: PROBE64.EXE and
# PROBE32.EXE (Windows, writing C:\probe64.txt and C:\probe32.txt) with clang
# and lld-link against import libraries made from the .def files here, and
# DOSPROBE.EXE (DOS, writing C:\DOSPROBE.TXT) with nasm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out"
for bits in 64 32; do
    if [ $bits = 64 ]; then machine=i386:x86-64 target=x86_64-pc-windows-msvc; else machine=i386 target=i686-pc-windows-msvc; fi
    for dll in kernel32 user32; do
        llvm-dlltool -m $machine -d "$here/$dll-$bits.def" -l "$out/$dll-$bits.lib" -k
    done
    clang --target=$target -O1 -fno-builtin -fno-stack-protector \
        "-DPROBE_FILE=\"C:\\\\probe$bits.txt\"" -c "$here/probe.c" -o "$out/probe$bits.obj"
    lld-link /nologo /subsystem:windows /entry:start /nodefaultlib /safeseh:no \
        "$out/probe$bits.obj" "$out/kernel32-$bits.lib" "$out/user32-$bits.lib" /out:"$out/PROBE$bits.EXE"
done
nasm -f bin "$here/dosprobe.asm" -o "$out/DOSPROBE.EXE"
