// A DLL beside the test program and in its current folder, where a planted
// copy of a system DLL would wait: a plain LoadLibraryW finds it there, the
// loading of a system DLL must not.
extern "C" __declspec(dllexport) int Planted() {
    return 1;
}
