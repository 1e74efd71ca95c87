// A setup screen as data: its window, columns, documentation section and items, each
// item with its label, help text, field and kind of editing. One runner
// (config_screen.h) shows and edits every such screen: the configuration screens and
// the item windows of the editors (a user, a rule, an event, a nodelist entry).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/records/field_record.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/screen.h"
#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

struct ScreenRun;

enum class ItemKind {
  kText,  // a text field of the item's FieldType and width
  kPath,  // EditPath; a trailing "\" is added to a value that lacks one
  kByte,  // number fields with a maximum (and a minimum for bytes and words)
  kWord,
  kLong,
  kTime,    // HH:MM
  kToggle,  // a flag bit, or a byte that is 0 or 1
  kCycle,   // Enter steps through the item's values
  kAction,  // Enter runs the item's action (a sub-screen)
  kFixed,   // shown only
};

using FieldRef = std::variant<std::monostate, StringField, ByteField, WordField, LongField,
                              FlagField, ByteFlagField>;

// One value of a cycle, or the two texts of a toggle (off first).
struct ValueText {
  int value;
  std::string_view text;
};

struct ScreenItem {
  ScreenItem(int row_, std::string_view label_, std::string_view help_,
             ItemKind kind_ = ItemKind::kFixed, FieldRef field_ = {})
      : row(row_), label(label_), help(help_), kind(kind_), field(field_) {}

  int row = 0;  // rows below the screen's first item row
  std::string_view label;
  std::string_view help;
  ItemKind kind = ItemKind::kFixed;
  FieldRef field;
  FieldType type = FieldType::kText;
  int width = 0;  // typed characters
  int minimum = 0;
  int maximum = 0;
  std::vector<ValueText> values;  // kCycle: in stepping order; kToggle: No, Yes
  // The value as shown, when the kind's own form does not fit.
  std::function<std::string(const FieldRecord&)> shown;
  // Editable only while this holds.
  std::function<bool(const FieldRecord&)> editable;
  // Selectable only while this holds: Up and Down pass over it otherwise.
  std::function<bool(const FieldRecord&)> available;
  // kAction, and any kind whose editing is the item's own.
  std::function<void(ScreenRun&)> action;
};

enum class HelpMode {
  kPerItem,  // the selected item's help text
  kFixed,    // the screen's help text all the time
  kKeep,     // whatever the help line showed when the screen opened
};

struct ScreenDef {
  ScreenDef(WindowFrame frame_, int label_column_, int value_column_, int first_row_,
            std::string section_)
      : frame(std::move(frame_)),
        label_column(label_column_),
        value_column(value_column_),
        first_row(first_row_),
        section(std::move(section_)) {}

  WindowFrame frame;
  int label_column = 0;
  int value_column = 0;
  int first_row = 0;
  std::string section;  // of the documentation
  std::vector<ScreenItem> items;
  bool timer = true;  // the GoBackTimer leaves the screen
  HelpMode help = HelpMode::kPerItem;
  std::string_view fixed_help;
  int value_width = 0;          // values are padded to it; 0: up to the frame's right edge
  int blank_before_number = 0;  // cells cleared before a number is typed
  // Brings values into range before they are drawn.
  std::function<void(FieldRecord&)> normalise;
  // Once, when the screen opens.
  std::function<void(FieldRecord&)> on_open;
  // A key the runner does not know; true when it was taken.
  std::function<bool(ScreenRun&, UiKey)> extra_key;
  // Leaving by Esc (by_timer false) or the timer; false keeps the screen open.
  std::function<bool(ScreenRun&, bool by_timer)> may_leave;
  // After the selection moved or a value changed.
  std::function<void(ScreenRun&)> on_select;
  // After the window's frame was drawn: when it opened and after the file editor (what
  // the frame shows beside the title, such as " Edit 2/3 ").
  std::function<void(ScreenRun&)> on_frame;
};

// What a running screen hands to the items' actions and the screen's hooks.
struct ScreenRun {
  SetupSession& session;
  const ScreenDef& def;
  FieldRecord& record;
  int selected = 0;

  Screen& screen() { return session.screen; }
  const ScreenItem& item() const { return def.items[static_cast<size_t>(selected)]; }
  int row() const { return def.first_row + item().row; }
  // The help line the item shows (per the screen's help mode).
  void ShowHelp();
};

}  // namespace zpm
