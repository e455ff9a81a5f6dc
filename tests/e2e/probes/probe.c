// A Windows program that writes what it sees of its CD to PROBE_FILE (the
// drive type of D:, its label and serial, its own path and working
// directory), then shows the same in a message box until it is closed. It is
// built for 32 and 64 bits without a C library (see build.sh), so it declares
// the few Win32 functions it calls itself.
typedef unsigned long DWORD;
typedef int BOOL;
typedef void* HANDLE;
#define WINAPI __stdcall
#define IMPORT __declspec(dllimport)
IMPORT unsigned WINAPI GetDriveTypeA(const char*);
IMPORT BOOL WINAPI GetVolumeInformationA(const char*, char*, DWORD, DWORD*, DWORD*, DWORD*, char*,
                                         DWORD);
IMPORT DWORD WINAPI GetModuleFileNameA(HANDLE, char*, DWORD);
IMPORT DWORD WINAPI GetCurrentDirectoryA(DWORD, char*);
IMPORT HANDLE WINAPI CreateFileA(const char*, DWORD, DWORD, void*, DWORD, DWORD, HANDLE);
IMPORT BOOL WINAPI WriteFile(HANDLE, const void*, DWORD, DWORD*, void*);
IMPORT BOOL WINAPI CloseHandle(HANDLE);
IMPORT void WINAPI ExitProcess(unsigned);
IMPORT int WINAPI MessageBoxA(HANDLE, const char*, const char*, unsigned);

enum { kGenericWrite = 0x40000000, kCreateAlways = 2, kNormalFile = 0x80 };

static char text[2048];
static int length;
static char label[64], path[300], folder[300];

static void put(const char* s) {
    while (*s && length < (int)sizeof text)
        text[length++] = *s++;
}

static void putHex(DWORD value) {
    for (int shift = 28; shift >= 0; shift -= 4)
        text[length++] = "0123456789abcdef"[(value >> shift) & 15];
}

void start(void) {
    DWORD serial = 0, written = 0;
    const char type[2] = {(char)('0' + GetDriveTypeA("D:\\")), 0};
    GetVolumeInformationA("D:\\", label, sizeof label, &serial, 0, 0, 0, 0);
    GetModuleFileNameA(0, path, sizeof path);
    GetCurrentDirectoryA(sizeof folder, folder);
    put("type=");
    put(type);
    put("\r\nlabel=");
    put(label);
    put("\r\nserial=");
    putHex(serial);
    put("\r\npath=");
    put(path);
    put("\r\ncwd=");
    put(folder);
    put("\r\n");
    HANDLE file = CreateFileA(PROBE_FILE, kGenericWrite, 0, 0, kCreateAlways, kNormalFile, 0);
    WriteFile(file, text, length, &written, 0);
    CloseHandle(file);
    MessageBoxA(0, text, "CD probe", 0);
    ExitProcess(0);
}
