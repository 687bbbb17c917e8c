// Components and string lists.
#pragma once

#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

// A non-visual part of a form or of one operation. The owner is recorded
// only: the program's components are fields of their form or objects of the
// operation that made them, and are freed by them, never by the owner.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner) : owner_(owner) {}
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

 private:
  TComponent* owner_;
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
