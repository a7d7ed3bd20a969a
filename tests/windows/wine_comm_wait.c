/* For the check under Wine only: QSerialPort's wait for received bytes
 * reported through its I/O completion port, as Windows reports it.
 *
 * QSerialPort associates the COM port with a completion port and learns of
 * every finished WaitCommEvent, ReadFile and WriteFile from it alone. Wine 8
 * runs WaitCommEvent (IOCTL_SERIAL_WAIT_ON_MASK) outside its server's async
 * machinery: the wait sets the OVERLAPPED's event (and, without one, returns
 * at once) but never queues a completion packet, so Qt never starts a read.
 * On a pseudo-terminal the wait even ends at its first poll with no event,
 * since the modem lines (TIOCMGET) cannot be read there.
 *
 * Loaded into the program (see wine_with_dll.c), this library redirects
 * Qt6SerialPort.dll's imports of CreateIoCompletionPort (to learn which port
 * and key belong to a file), WaitCommEvent and CancelIo. An overlapped wait
 * for EV_RXCHAR alone on a file with a completion port runs on a thread of
 * its own that polls the input queue, as Wine's own wait does, and then
 * completes the OVERLAPPED and queues its packet. Every other call goes
 * through unchanged: ReadFile and WriteFile, which Wine completes properly,
 * are not touched. */
#define WIN32_NO_STATUS
#include <windows.h>
#undef WIN32_NO_STATUS
#include <ntstatus.h>

typedef NTSTATUS(NTAPI* SetIoCompletion)(HANDLE, ULONG_PTR, ULONG_PTR, NTSTATUS, ULONG_PTR);

static SetIoCompletion set_io_completion;
static HANDLE(WINAPI* real_create_port)(HANDLE, HANDLE, ULONG_PTR, DWORD);
static BOOL(WINAPI* real_wait_comm_event)(HANDLE, DWORD*, OVERLAPPED*);
static BOOL(WINAPI* real_cancel_io)(HANDLE);

enum { max_files = 16 };

/* A file's completion port, and its wait in progress. */
struct file_entry {
    HANDLE file;
    HANDLE port;
    ULONG_PTR key;
    HANDLE waiter; /* the thread of a pending wait, or NULL */
    volatile LONG stop;
    DWORD* events;
    OVERLAPPED* overlapped;
};

static struct file_entry files[max_files];
static CRITICAL_SECTION lock;

static struct file_entry* entry_of(HANDLE file) {
    for (int i = 0; i < max_files; ++i)
        if (files[i].file == file) return &files[i];
    return NULL;
}

static HANDLE WINAPI hook_create_port(HANDLE file, HANDLE existing, ULONG_PTR key, DWORD threads) {
    HANDLE port = real_create_port(file, existing, key, threads);
    if (!port || file == INVALID_HANDLE_VALUE) return port;
    EnterCriticalSection(&lock);
    /* A handle value comes back after a close: the new association wins. */
    struct file_entry* entry = entry_of(file);
    if (!entry) entry = entry_of(NULL);
    if (entry) {
        entry->file = file;
        entry->port = port;
        entry->key = key;
    }
    LeaveCriticalSection(&lock);
    return port;
}

static void complete(struct file_entry* entry, NTSTATUS status, ULONG_PTR information) {
    OVERLAPPED* overlapped = entry->overlapped;
    overlapped->InternalHigh = information;
    overlapped->Internal = (ULONG_PTR)status;
    if (overlapped->hEvent) SetEvent(overlapped->hEvent);
    set_io_completion(entry->port, entry->key, (ULONG_PTR)overlapped, status, information);
}

static DWORD WINAPI wait_for_input(void* arg) {
    struct file_entry* entry = arg;
    for (;;) {
        if (entry->stop) {
            *entry->events = 0;
            complete(entry, STATUS_CANCELLED, 0);
            return 0;
        }
        COMSTAT stat;
        DWORD errors;
        if (!ClearCommError(entry->file, &errors, &stat)) {
            *entry->events = 0;
            complete(entry, STATUS_INVALID_HANDLE, 0);
            return 0;
        }
        if (stat.cbInQue > 0) {
            *entry->events = EV_RXCHAR;
            complete(entry, STATUS_SUCCESS, sizeof(DWORD));
            return 0;
        }
        Sleep(1);
    }
}

/* Ends the file's pending wait as cancelled and waits for its thread. */
static void end_wait(struct file_entry* entry) {
    if (!entry->waiter) return;
    InterlockedExchange(&entry->stop, 1);
    WaitForSingleObject(entry->waiter, INFINITE);
    CloseHandle(entry->waiter);
    entry->waiter = NULL;
}

static BOOL WINAPI hook_wait_comm_event(HANDLE file, DWORD* events, OVERLAPPED* overlapped) {
    DWORD mask = 0;
    /* A low bit set in hEvent asks for no completion packet. */
    if (!overlapped || ((ULONG_PTR)overlapped->hEvent & 1) || !GetCommMask(file, &mask) ||
        mask != EV_RXCHAR)
        return real_wait_comm_event(file, events, overlapped);
    EnterCriticalSection(&lock);
    struct file_entry* entry = entry_of(file);
    if (!entry) {
        LeaveCriticalSection(&lock);
        return real_wait_comm_event(file, events, overlapped);
    }
    /* A finished wait's thread has ended; Windows allows one wait at a time. */
    if (entry->waiter && WaitForSingleObject(entry->waiter, 0) != WAIT_OBJECT_0) {
        LeaveCriticalSection(&lock);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (entry->waiter) CloseHandle(entry->waiter);
    entry->waiter = NULL;
    entry->stop = 0;
    entry->events = events;
    entry->overlapped = overlapped;
    overlapped->Internal = (ULONG_PTR)STATUS_PENDING;
    overlapped->InternalHigh = 0;
    if (overlapped->hEvent) ResetEvent(overlapped->hEvent);
    entry->waiter = CreateThread(NULL, 0, wait_for_input, entry, 0, NULL);
    const BOOL started = entry->waiter != NULL;
    LeaveCriticalSection(&lock);
    if (!started) return FALSE;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

static BOOL WINAPI hook_cancel_io(HANDLE file) {
    EnterCriticalSection(&lock);
    struct file_entry* entry = entry_of(file);
    if (entry) {
        end_wait(entry);
        /* The handle is about to be closed: its value may come back. */
        entry->file = NULL;
    }
    LeaveCriticalSection(&lock);
    return real_cancel_io(file);
}

/* The import address slot of NAME from DLL in MODULE, or NULL. */
static ULONG_PTR* import_slot(HMODULE module, const char* dll, const char* name) {
    BYTE* base = (BYTE*)module;
    IMAGE_NT_HEADERS* nt = (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return NULL;
    for (IMAGE_IMPORT_DESCRIPTOR* imp = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress);
         imp->Name; ++imp) {
        if (lstrcmpiA((const char*)(base + imp->Name), dll) != 0) continue;
        IMAGE_THUNK_DATA* names = (IMAGE_THUNK_DATA*)(base + imp->OriginalFirstThunk);
        IMAGE_THUNK_DATA* slots = (IMAGE_THUNK_DATA*)(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            IMAGE_IMPORT_BY_NAME* by_name = (IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
            if (lstrcmpA((const char*)by_name->Name, name) == 0) return &slots->u1.Function;
        }
    }
    return NULL;
}

/* Points SLOT at HOOK and returns what it pointed at. */
static void* redirect(ULONG_PTR* slot, void* hook) {
    void* old = (void*)*slot;
    DWORD protection;
    VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection);
    *slot = (ULONG_PTR)hook;
    VirtualProtect(slot, sizeof(*slot), protection, &protection);
    return old;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    (void)instance;
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    HMODULE serial = GetModuleHandleW(L"Qt6SerialPort.dll");
    set_io_completion =
        (SetIoCompletion)(void*)GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetIoCompletion");
    /* Refusing to load tells the launcher that nothing was redirected. */
    if (!serial || !set_io_completion) return FALSE;
    ULONG_PTR* create_port = import_slot(serial, "kernel32.dll", "CreateIoCompletionPort");
    ULONG_PTR* wait_comm_event = import_slot(serial, "kernel32.dll", "WaitCommEvent");
    ULONG_PTR* cancel_io = import_slot(serial, "kernel32.dll", "CancelIo");
    if (!create_port || !wait_comm_event || !cancel_io) return FALSE;
    InitializeCriticalSection(&lock);
    real_create_port = redirect(create_port, hook_create_port);
    real_wait_comm_event = redirect(wait_comm_event, hook_wait_comm_event);
    real_cancel_io = redirect(cancel_io, hook_cancel_io);
    return TRUE;
}
