#pragma once

#include "vcl/System.h"

#include <functional>
#include <string>
#include <vector>

// An event handler; Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component belongs to its owner, which destroys it; nothing else frees a component.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // The owned component of that name, or null.
    TComponent* FindComponent(const std::string& name) const;
    const std::vector<TComponent*>& Components() const { return components_; }

  protected:
    // Destroys the owned components, the newest first.
    void DestroyComponents();
    // Called when an owned component is being destroyed, after it has left Components().
    virtual void ComponentRemoved(TComponent* /*component*/) {}

  private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};
