#pragma once

#include "vcl/System.h"

// Root of the exceptions the layer raises and the program reports.
class Exception : public TObject {
  public:
    explicit Exception(const UnicodeString& message) : Message(message) {}

    UnicodeString Message;
};
