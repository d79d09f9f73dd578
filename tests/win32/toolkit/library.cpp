// System DLLs: loaded from the system folder, never from the program's.
#include "testform.h"

#include "library.h"

TEST_SUITE_BEGIN("library");

TEST_CASE("a system DLL is loaded from the system folder, never from the program's") {
    // The fixture is loadable where a search of the program's folder finds it.
    const HMODULE beside = LoadLibraryW(L"planted.dll");
    // If the fixture could not be loaded at all, the null results below would prove nothing.
    REQUIRE(beside);
    // Freed before the routes are tried, since a module still loaded could be found by its name
    // alone.
    FreeLibrary(beside);
    std::wstring system(MAX_PATH, L'\0');
    // The call returns the length without the ending null, so this trims the buffer; on failure it
    // returns 0 and the string becomes empty.
    system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
    REQUIRE(!system.empty());

    struct Route {
        std::string name;
        HMODULE (*load)(const wchar_t *);
    };
    for (const Route &route :
         {Route{"the system folder's search", LoadSystemLibrary},
          Route{"the full path, where that search is missing", LoadSystemLibraryByPath}}) {
        CAPTURE(route.name);
        const HMODULE planted = route.load(L"planted.dll");
        CHECK(planted == nullptr);
        if (planted)
            FreeLibrary(planted);
        const HMODULE dialogs = route.load(L"comdlg32.dll");
        REQUIRE(dialogs);
        std::wstring path(MAX_PATH, L'\0');
        path.resize(GetModuleFileNameW(dialogs, path.data(), MAX_PATH));
        // The full path shows which copy was loaded, where a handle alone would not.
        CHECK(Utf8(path) == Utf8(system + L"\\comdlg32.dll"));
        // The pointer is only compared with null, so its signature does not matter.
        const bool found = FindFunction<void (*)()>(dialogs, "ChooseColorW") != nullptr;
        const bool madeUp = FindFunction<void (*)()>(dialogs, "NoSuchFunction") != nullptr;
        CHECK(found);
        CHECK_FALSE(madeUp);
        FreeLibrary(dialogs);
    }
}
TEST_SUITE_END();
