#include "vcl/Events.h"

#include "vcl/Forms.h"

namespace vcl {

void RaiseEvent(const TNotifyEvent& handler, TObject* sender) {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        Application->HandleException(sender);
    }
}

} // namespace vcl
