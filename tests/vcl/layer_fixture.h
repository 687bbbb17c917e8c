// A small form of every kind of control, and the application around it.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/scripted.h"
#include "vcl/app.h"
#include "vcl/forms.h"

namespace layer_test {

class SampleForm : public vcl::TForm {
 public:
  SampleForm();

  vcl::TLabel title{*this, "title"};
  vcl::TLabel link{*this, "link"};
  vcl::TLabel note{*this, "note"};
  vcl::TEdit box{*this, "box"};
  vcl::TSpinEdit count{*this, "count"};
  vcl::TButton act{*this, "act"};
  vcl::TButton quit{*this, "quit"};
  vcl::TPanel group{*this, "group"};
  vcl::TLabel groupLabel{*this, "groupLabel"};
  vcl::TRadioButton one{*this, "one"};
  vcl::TRadioButton two{*this, "two"};
  vcl::TCheckBox tick{*this, "tick"};
  vcl::TBevel line{*this, "line"};
  vcl::TImage probe{*this, "probe"};
};

// A second form, shown modally from the first.
class SecondForm : public SampleForm {
 public:
  SecondForm();
};

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testing_support::ScriptedResponder person;
  SampleForm* main = nullptr;
};

}  // namespace layer_test
