/*
 * Runs each navigation the program starts through the before-navigation handler, which may cancel
 * it before the platform loads it.
 */
#include "form/WebBrowser.h"

#include "form/MainForm.h"

namespace quendra {

void NavigateWebBrowser1(TMainForm& form, const std::string& address) {
    bool cancel = false;
    if (form.controls.WebBrowser1.OnBeforeNavigate2)
        form.controls.WebBrowser1.OnBeforeNavigate2(address, cancel);
    if (!cancel)
        form.platform().navigate(address);
}

} // namespace quendra
