// Components with an optional owner, and string lists.
#pragma once

#include <memory>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

// A component may be given an owner, which frees it with itself.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

 private:
  TComponent* owner_;
  std::vector<TComponent*> owned_;
};

// An ordered list of strings, unsorted, duplicates allowed.
class TStringList : public TObject {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const String& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
  int Add(const String& s) {
    items_.push_back(s);
    return Count() - 1;
  }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<String> items_;
};

}  // namespace vcl
