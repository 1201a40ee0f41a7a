#pragma once

#include "vcl/Classes.h"

namespace vcl {

// Calls an event handler, if one is bound. Whatever it throws is reported by the application
// and goes no further: an exception must never unwind through the platform's event loop or
// callbacks.
void RaiseEvent(const TNotifyEvent& handler, TObject* sender);

} // namespace vcl
