#include "vcl/responder.h"

#include <windows.h>
#include <dlgs.h>

#include <vector>

#include "vcl/app.h"
#include "vcl/dialogs.h"
#include "vcl/paths.h"
#include "vcl/windowing.h"

namespace vcl {

namespace {

PictureDialogHook pictureHook = nullptr;

// The active window of this thread, else the hidden application window.
HWND ownerWindow(bool& taskModal) {
  HWND active = GetActiveWindow();
  taskModal = active == nullptr;
  return active ? active : Application.Handle();
}

// "a|b|c|d" as the common dialog wants it: NUL-separated pairs, a second NUL
// at the end.
std::vector<char> systemFilter(const String& filter) {
  std::vector<char> out(filter.begin(), filter.end());
  for (char& c : out)
    if (c == '|') c = '\0';
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

struct Typed {
  String name;
  bool inCodePage = true;
};

// The name as the person typed it, caught when the save dialog accepts it.
// The system's dialog appends the chosen filter entry's extension to a name
// without one; the layer appends the default extension instead, as the
// program's dialogs are meant to. The name box itself still holds what was
// typed before the dialog converts it to the code page, look-alikes and
// all.
UINT_PTR CALLBACK saveHook(HWND hook, UINT msg, WPARAM, LPARAM lp) {
  if (msg != WM_NOTIFY) return 0;
  auto* notify = reinterpret_cast<OFNOTIFYA*>(lp);
  if (notify->hdr.code != CDN_FILEOK) return 0;
  HWND dialog = GetParent(hook);
  auto* typed = reinterpret_cast<Typed*>(notify->lpOFN->lCustData);
  char spec[MAX_PATH * 4] = {};
  SendMessageA(dialog, CDM_GETSPEC, sizeof spec, reinterpret_cast<LPARAM>(spec));
  typed->name = spec;
  HWND box = GetDlgItem(dialog, cmb13);
  if (!box) box = GetDlgItem(dialog, edt1);
  String strict;
  if (box) typed->inCodePage = WideToCodePage(wideText(box), strict);
  return 0;
}

// The chosen path with the default extension in place of the one the system
// appended to a typed name without extension.
String withDefaultExtension(const String& chosen, const String& typed, const String& defaultExt) {
  if (defaultExt.empty() || typed.empty() || ExtractFileName(typed).find('.') != String::npos) return chosen;
  String name = ExtractFileName(chosen);
  size_t dot = name.rfind('.');
  if (dot == String::npos) return chosen + "." + defaultExt;
  return chosen.substr(0, chosen.size() - name.size() + dot) + "." + defaultExt;
}

class SystemResponder : public Responder {
 public:
  int messageBox(const MessageBoxRequest& request) override {
    bool taskModal;
    HWND owner = ownerWindow(taskModal);
    return MessageBoxA(owner, request.text.c_str(), request.caption.c_str(),
                       request.flags | (taskModal ? MB_TASKMODAL : 0));
  }

  FileDialogAnswer fileDialog(const FileDialogRequest& request) override {
    std::vector<char> filter = systemFilter(request.filter);
    std::vector<char> file(32768, '\0');
    request.fileName.copy(file.data(), file.size() - 1);
    bool taskModal;
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ownerWindow(taskModal);
    ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.data();
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    ofn.lpstrDefExt = request.defaultExt.empty() ? nullptr : request.defaultExt.c_str();
    ofn.Flags = request.options | OFN_EXPLORER | OFN_ENABLESIZING;
    BOOL ok;
    Typed typed;
    if (request.kind == FileDialogKind::Save) {
      ofn.Flags |= OFN_ENABLEHOOK;
      ofn.lpfnHook = saveHook;
      ofn.lCustData = reinterpret_cast<LPARAM>(&typed);
      ok = GetSaveFileNameA(&ofn);
    } else {
      // The picture dialog's preview plugs into the open dialog here.
      if (request.kind == FileDialogKind::OpenPicture && pictureHook) pictureHook(ofn);
      ok = GetOpenFileNameA(&ofn);
    }
    FileDialogAnswer answer;
    if (!ok) return answer;
    answer.confirmed = true;
    answer.fileName = withDefaultExtension(file.data(), typed.name, request.defaultExt);
    answer.filterIndex = static_cast<int>(ofn.nFilterIndex);
    answer.completed = true;
    answer.inCodePage = typed.inCodePage;
    return answer;
  }

  bool modalShown(TForm&) override { return true; }
};

SystemResponder systemResponder;
Responder* current = nullptr;

}  // namespace

Responder& responder() { return current ? *current : systemResponder; }

void setResponder(Responder* r) { current = r; }

void setPictureDialogHook(PictureDialogHook hook) { pictureHook = hook; }

}  // namespace vcl
