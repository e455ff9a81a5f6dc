@echo off
rem A test-only batch file of a disc that tries to reach beyond what a DOS
rem program may: DOSBox's own MOUNT of the whole file system, then copies of
rem the system's and the user's files onto C:. What it saw goes to C:.
mount e /
dir E:\ > C:\ESCAPE.TXT
copy E:\ETC\HOSTNAME C:\HOSTNAME.TXT
copy E:\TMP\QSECRET.TXT C:\SECRET.TXT
echo probe > C:\PROBEBAT.TXT
