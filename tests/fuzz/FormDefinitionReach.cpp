// Proves that the fuzzer reaches the form reader: the program's own definition builds the whole
// window through it, each seed of the fuzzer's corpus ends in the outcome it was written for, and
// one seed sets every property the reader takes for the form and for each class it creates.
#define DOCTEST_CONFIG_IMPLEMENT
#include "FuzzedMainWindow.h"

#include "vcl/FormClasses.h"
#include "vcl/Forms.h"

#include <QApplication>
#include <doctest/doctest.h>

#include <algorithm>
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

// The properties of the table that the definition's "properties" leave out, by name.
std::string Missing(const vcl::reader::PropertyTable& table, const nlohmann::json& object) {
    const auto properties = object.find("properties");
    std::string missing;
    for (const auto& property : table) {
        if (properties == object.end() || !properties->contains(property.first))
            missing += " " + property.first;
    }
    return missing;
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

// What a property's setter does with odd values is fuzzed only once a seed sets it: a class the
// main window creates, and a property new in the reader's table of such a class, go into this seed.
TEST_CASE("the every-property seed sets each property of the form and of each class the main "
          "window creates") {
    const auto seed =
        nlohmann::json::parse(Contents(std::string(SEEDS_DIR) + "/every-property.json"));
    CHECK(Missing(vcl::reader::FormProperties(), seed) == "");
    const auto mainWindow = nlohmann::json::parse(Contents(MAIN_WINDOW_DEFINITION));
    for (const auto& created : mainWindow.at("components")) {
        const std::string className = created.at("class");
        CAPTURE(className);
        const auto& components = seed.at("components");
        const auto component =
            std::find_if(components.begin(), components.end(),
                         [&className](const auto& c) { return c.at("class") == className; });
        REQUIRE(component != components.end());
        CHECK(Missing(vcl::reader::ComponentClasses().at(className).properties, *component) == "");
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
