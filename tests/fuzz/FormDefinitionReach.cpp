// Proves that the fuzzer reaches the form reader: the program's own definition builds the whole
// window through it, and each seed of the fuzzer's corpus ends in the outcome it was written for.
#define DOCTEST_CONFIG_IMPLEMENT
#include "FuzzedMainWindow.h"

#include "vcl/Forms.h"

#include <QApplication>
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    REQUIRE_MESSAGE(file, path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_CASE("the program's own definition builds the whole window") {
    CHECK(BuildMainWindow(Contents(MAIN_WINDOW_DEFINITION)) == "");
}

TEST_CASE("each seed ends in the outcome it was written for") {
    // An empty outcome is the whole window.
    const std::map<std::string, std::string> outcomes = {
        {"minimal.json", ""},
        {"every-property.json", ""},
        {"broken.json",
         "Form definition TFORM1, object Form1, property Font.Height: a negative character height "
         "in pixels is expected"},
    };
    for (const auto& seed : std::filesystem::directory_iterator(SEEDS_DIR)) {
        const std::string name = seed.path().filename().string();
        CAPTURE(name);
        const auto outcome = outcomes.find(name);
        REQUIRE_MESSAGE(outcome != outcomes.end(), "a seed without an expected outcome");
        CHECK(BuildMainWindow(Contents(seed.path())) == outcome->second);
    }
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    Application = new TApplication(nullptr);
    Application->Initialize();
    const int failures = doctest::Context(argc, argv).run();
    delete Application;
    Application = nullptr;
    return failures;
}
