/* Runs a program with a library loaded into it before its own code starts:
 *   wine_with_dll.exe LIBRARY.dll PROGRAM.exe [ARGUMENTS]
 * The program is created suspended; a thread of its own loads the library
 * (the first thread of a process does the loader's start-up, so the
 * program's imports are loaded and initialised by then), and only then does
 * the program's main thread run. Standard handles are passed on, and the
 * program's exit code is this one's. Exit code 125 when the library could
 * not be loaded into it. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

/* The command line after its first COUNT arguments. */
static wchar_t* after_arguments(wchar_t* line, int count) {
    for (int i = 0; i < count; ++i) {
        while (*line == L' ' || *line == L'\t')
            ++line;
        int quoted = 0;
        for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
            if (*line == L'"') quoted = !quoted;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

static int refuse(const char* what, PROCESS_INFORMATION* child) {
    fprintf(stderr, "wine_with_dll: %s (error %lu)\n", what, GetLastError());
    if (child) TerminateProcess(child->hProcess, 125);
    return 125;
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fputs("usage: wine_with_dll LIBRARY.dll PROGRAM.exe [ARGUMENTS]\n", stderr);
        return 2;
    }
    wchar_t library[MAX_PATH];
    if (!GetFullPathNameW(argv[1], MAX_PATH, library, NULL)) return refuse("no such library", NULL);
    wchar_t* command = after_arguments(GetCommandLineW(), 2);

    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    if (!CreateProcessW(NULL, command, NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, &startup,
                        &child))
        return refuse("cannot start the program", NULL);

    const SIZE_T size = (wcslen(library) + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(child.hProcess, NULL, size, MEM_COMMIT, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(child.hProcess, remote, library, size, NULL))
        return refuse("cannot pass the library's name", &child);
    /* kernel32 lies at the same address in every process. */
    LPTHREAD_START_ROUTINE load = (LPTHREAD_START_ROUTINE)(void*)GetProcAddress(
        GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW");
    HANDLE loader = CreateRemoteThread(child.hProcess, NULL, 0, load, remote, 0, NULL);
    if (!loader) return refuse("cannot start the loading thread", &child);
    WaitForSingleObject(loader, INFINITE);
    DWORD loaded = 0;
    GetExitCodeThread(loader, &loaded);
    CloseHandle(loader);
    if (!loaded) return refuse("the library refused to load into the program", &child);

    ResumeThread(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    return (int)code;
}
