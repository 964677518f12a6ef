// Loading a library by its absolute path only, and finding its functions.

#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tx {
namespace {

const std::string kInputMeter = std::string(TX_APP_FOLDER) + "libinputmeter.so";

struct RefusedCase {
    std::string name;
    std::string path;
    std::string said;  // part of the error message
};

class SharedLibraryRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(SharedLibraryRefusedTest, IsAnErrorThatSaysWhy) {
    const Result<SharedLibrary> library = SharedLibrary::Open(GetParam().path);
    ASSERT_FALSE(library);
    EXPECT_NE(library.message().find(GetParam().said), std::string::npos) << library.message();
}

// A relative name would let the loader search its paths (and the working folder) for it.
INSTANTIATE_TEST_SUITE_P(
    Paths, SharedLibraryRefusedTest,
    testing::ValuesIn(std::vector<RefusedCase>{
        {"Empty", "", "not an absolute path"},
        {"PlainName", "libinputmeter.so", "not an absolute path"},
        {"RelativeToTheWorkingFolder", "./libinputmeter.so", "not an absolute path"},
        {"MissingFile", "/nonexistent/tx/libinputmeter.so", "/nonexistent/tx/libinputmeter.so"},
    }),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST(SharedLibraryTest, AFileThatIsNoLibraryIsAnError) {
    const test::TempFolder folder;
    const std::string path = folder.write("libinputmeter.so", "not a library");
    const Result<SharedLibrary> library = SharedLibrary::Open(path);
    ASSERT_FALSE(library);
    EXPECT_NE(library.message().find(path), std::string::npos) << library.message();
}

TEST(SharedLibraryTest, FindsAnExportedFunctionAndNamesAMissingOne) {
    const Result<SharedLibrary> library = SharedLibrary::Open(kInputMeter);
    ASSERT_TRUE(library) << library.message();

    const Result<void*> keystrokes = library->symbol("GetKeyStrokes");
    ASSERT_TRUE(keystrokes) << keystrokes.message();
    EXPECT_EQ(SharedLibrary::AsFunction<int()>(*keystrokes)(),
              0);  // nothing counts before InstallHook

    const Result<void*> missing = library->symbol("GetMouseWheels");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find("GetMouseWheels"), std::string::npos) << missing.message();
}

// The library's own code stays inside it: only its four functions can be found.
TEST(SharedLibraryTest, TheInputMeterExportsOnlyItsFourFunctions) {
    const Result<SharedLibrary> library = SharedLibrary::Open(kInputMeter);
    ASSERT_TRUE(library) << library.message();
    for (const char* name : {"InstallHook", "GetKeyStrokes", "GetMouseClicks", "Unhook"}) {
        EXPECT_TRUE(library->symbol(name)) << name;
    }
    // tx::ClassifyRawInput and tx::XInputCounter::~XInputCounter, compiled into it.
    for (const char* name :
         {"_ZN2tx16ClassifyRawInputERKNS_13RawInputEventESt4spanIKiLm18446744073709551615EE",
          "_ZN2tx13XInputCounterD1Ev"}) {
        EXPECT_FALSE(library->symbol(name)) << name;
    }
}

}  // namespace
}  // namespace tx
