#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        owner_->ComponentRemoved(this);
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [&name](const TComponent* c) { return c->name_ == name; });
    return found == components_.end() ? nullptr : *found;
}

void TComponent::DestroyComponents() {
    while (!components_.empty())
        delete components_.back(); // its destructor takes it off the list
}
