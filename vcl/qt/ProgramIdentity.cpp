#include "vcl/qt/ProgramIdentity.h"

#include <string>

namespace vcl::qt {

namespace {

std::string programName;
std::string applicationId;
std::string applicationVersion;

} // namespace

void SetProgramName(const char* argument0) {
    if (argument0 && *argument0)
        programName = argument0;
}

const char* ProgramName() {
    return programName.c_str();
}

void SetApplicationId(const char* id, const char* version) {
    applicationId = id;
    applicationVersion = version;
}

const char* ApplicationId() {
    return applicationId.c_str();
}

const char* ApplicationVersion() {
    return applicationVersion.c_str();
}

} // namespace vcl::qt
