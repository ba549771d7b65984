// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit-neutral model of one named control. The rules of every page react to its
// events; the GUI only mirrors it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tabrix {

enum class FieldKind {
  TextBox,
  CheckBox,
  Button,
  Label,
  Frame,
  Grid,
  RichText,
  Menu,
  MenuItem,
  ToolbarButton,
  StatusPanel,
};

// Which property of a field changed, for the views that mirror it.
enum class FieldProperty { Text, Check, Enabled, Visible, Selection, Focus, Front, Tooltip };

class PageField {
 public:
  using Handler = std::function<void()>;
  using KeyHandler = std::function<void(int& keyCode)>;  // set keyCode to 0 to drop the key
  using MouseHandler = std::function<void(int button, int x, int y)>;
  using ViewListener = std::function<void(PageField&, FieldProperty)>;

  PageField(std::string name, FieldKind kind) : name_(std::move(name)), kind_(kind) {}
  PageField(const PageField&) = delete;
  PageField& operator=(const PageField&) = delete;

  const std::string& name() const { return name_; }
  FieldKind kind() const { return kind_; }

  const std::string& text() const { return text_; }
  // From code: nothing happens when t equals the text; otherwise the text changes and the
  // Change handlers run at once, nested inside the caller.
  void setText(const std::string& t);

  // A user typing characters at the end of the text: each key raises KeyPress (which may
  // drop it); Enter (13) inserts CR LF only in a multi-line box; nothing is inserted past
  // the max length. Every inserted character raises Change like setText.
  void type(const std::string& keys);
  // A user edit that replaces the whole text (the GUI's edit box): cut to the max length,
  // then as setText.
  void edit(const std::string& newText);

  int checkState() const { return check_; }
  // Accepts 0, 1 and 2; any other value is refused (false) and changes nothing.
  bool setCheck(int value);

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool visible() const { return visible_; }
  void setVisible(bool on);

  int maxLength() const { return maxLength_; }
  const std::string& tooltip() const { return tooltip_; }
  bool rightAligned() const { return rightAligned_; }
  bool multiLine() const { return multiLine_; }
  bool bold() const { return bold_; }

  // Set-up, used while a registry is built.
  PageField& withText(std::string t) {
    text_ = std::move(t);
    return *this;
  }
  PageField& withTooltip(std::string t) {
    tooltip_ = std::move(t);
    return *this;
  }
  PageField& withMaxLength(int n) {
    maxLength_ = n;
    return *this;
  }
  PageField& rightAlign() {
    rightAligned_ = true;
    return *this;
  }
  PageField& multiLineBox() {
    multiLine_ = true;
    return *this;
  }
  PageField& boldText() {
    bold_ = true;
    return *this;
  }
  PageField& initiallyDisabled() {
    enabled_ = false;
    return *this;
  }
  PageField& initiallyHidden() {
    visible_ = false;
    return *this;
  }
  PageField& initialCheck(int v) {
    check_ = v;
    return *this;
  }
  // The caption shown beside a field (a label of the form), if any.
  PageField& withLabel(std::string l) {
    label_ = std::move(l);
    return *this;
  }
  const std::string& label() const { return label_; }

  void setTooltip(const std::string& t);

  // Selection of a text box (start, length) and the keyboard focus.
  void select(int start, int length);
  int selectionStart() const { return selStart_; }
  int selectionLength() const { return selLength_; }
  void setFocus();
  // Frames: bring in front of the sibling frames.
  void bringToFront();

  // Events. Handlers run in the order they were attached.
  void onChange(Handler h) { change_.push_back(std::move(h)); }
  void onClick(Handler h) { click_.push_back(std::move(h)); }
  void onLostFocus(Handler h) { lostFocus_.push_back(std::move(h)); }
  void onKeyPress(KeyHandler h) { keyPress_.push_back(std::move(h)); }
  void onMouseDown(MouseHandler h) { mouseDown_.push_back(std::move(h)); }
  // The GUI's mirror; never part of the program's rules.
  void addView(ViewListener l) { views_.push_back(std::move(l)); }

  // What a command may change, taken before it runs and put back when it fails.
  struct Values {
    std::string text, tooltip;
    int check = 0;
    bool enabled = true, visible = true;
    int selStart = 0, selLength = 0;
  };
  Values values() const;
  // Puts the values back and tells the views, raising no Change: the rules already ran to
  // reach them.
  void restore(const Values& v);

  // Raising events as the user does. click() does nothing on a disabled or hidden control.
  void click();
  // A check box clicked by the user: unchecked or grayed -> checked, checked -> unchecked.
  void toggleByUser();
  void loseFocus();
  void mouseDown(int button, int x = 0, int y = 0);
  // Raises KeyPress only; returns the key left after the handlers (0 = dropped).
  int keyPress(int keyCode);

 private:
  void notify(FieldProperty p);
  void raiseChange();

  std::string name_;
  FieldKind kind_;
  std::string text_;
  std::string tooltip_;
  std::string label_;
  int check_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  int maxLength_ = 0;
  bool rightAligned_ = false;
  bool multiLine_ = false;
  bool bold_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
  std::vector<Handler> change_, click_, lostFocus_;
  std::vector<KeyHandler> keyPress_;
  std::vector<MouseHandler> mouseDown_;
  std::vector<ViewListener> views_;
};

}  // namespace tabrix
