/*
 * Builds the table of desktop operations as closures that share one opener and carry the test-host
 * switch, and guards the tables that models hold. Quitting, showing files, the panels and the
 * clipboard look up the installed desk at each call, so a table may be made before its desk.
 * Opening a URL goes to the opener directly, while the login operations make a fresh login item
 * each time.
 */
#include "TessaryUI/MacCalls/MacCalls.h"

#include "TessaryUI/MacCalls/CallsLog.h"
#include "platform/base/Fatal.h"

#include <filesystem>

namespace tessary::ui {

namespace {

// The clipboard of whichever desk is installed when text is copied, so that a table made before the
// program installed its desk still reaches the clipboard.
class DeskPasteboard : public Pasteboard {
public:
    void clearContents() override
    {
        if (const auto desk = Desk::installed())
            desk->pasteboard().clearContents();
    }
    void setString(const std::string& text) override
    {
        if (const auto desk = Desk::installed())
            desk->pasteboard().setString(text);
        else
            callsLog().error("nothing copied: no desk is installed");
    }
};

} // namespace

std::string MacCalls::refusal(std::string_view words)
{
    return std::string(words).append(" under the test host: a test reached the live system calls");
}

MacCalls MacCalls::live()
{
    // Built once, even when threads race for the first call, so a later change of the search path
    // does not reach this table. Each caller's copy still shares the same opener and pasteboard.
    static const MacCalls table = makeLive(TestHost::isActive);
    return table;
}

MacCalls MacCalls::makeLive(bool underTestHost)
{
    // Every operation checks first, before it has any effect.
    const auto refuse = [underTestHost](std::string_view words) {
        if (underTestHost)
            platform::fatal(refusal(words));
    };
    // The closures capture this pointer by value, so the opener lives as long as any copy of an
    // operation that uses it.
    const auto opener = std::make_shared<const Opener>(Opener::fromPath());
    MacCalls calls;
    calls.isLive = true;
    calls.loginStatus = [=] {
        refuse("open at login, read");
        return LoginItem::forThisApp(underTestHost).status();
    };
    // No refusal here: the login item is given the switch and itself stops the process before a
    // change.
    calls.setLogin = [=](bool on) { return LoginItem::forThisApp(underTestHost).setOpenAtLogin(on); };
    calls.openLoginItems = [=] {
        refuse("Login Items");
        LoginItem::forThisApp(underTestHost).openSettings(*opener);
    };
    calls.quit = [=] {
        refuse("Quit");
        if (const auto desk = Desk::installed())
            desk->quit();
        else
            callsLog().error("not quit: no desk is installed");
    };
    calls.open = [=](const platform::URL& url) {
        refuse("open " + url.string());
        opener->openSoon(url);
    };
    calls.reveal = [=](const std::vector<platform::URL>& items) {
        refuse("Show in Finder");
        if (items.empty())
            return;
        // A missing desk and a desk that answers false both fall through to the opener.
        if (const auto desk = Desk::installed(); desk && desk->showItems(items))
            return;
        // No file manager to select them: the folder of the first is the most the opener can show.
        const auto path = items.front().filePath();
        if (!path) {
            callsLog().error("not shown: " + items.front().string() + " is no file");
            return;
        }
        // For a first item /tmp/a/b.txt the opener gets /tmp/a; the folders of the other items are
        // not opened.
        const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
        opener->openSoon(platform::URL::fileURL(folder.string()));
    };
    calls.openPanel = [=](const OpenAsk& ask) -> std::vector<platform::URL> {
        refuse("the open panel");
        if (const auto desk = Desk::installed())
            return desk->openPanel(ask);
        return {};
    };
    calls.savePanel = [=](const SaveAsk& ask) -> std::optional<platform::URL> {
        refuse("the save panel");
        if (const auto desk = Desk::installed())
            return desk->savePanel(ask);
        return std::nullopt;
    };
    calls.board = std::make_shared<DeskPasteboard>();
    return calls;
}

Pasteboard& MacCalls::livePasteboard(const MacCalls& calls, bool underTestHost)
{
    // Both must hold, so a test's own table passes under the test host. The table must have its
    // board set, as it is dereferenced below.
    if (calls.isLive && underTestHost)
        platform::fatal(refusal("the general pasteboard"));
    return *calls.board;
}

std::optional<std::string> MacCalls::problem(bool isLive, bool underTestHost)
{
    // Returns the text instead of stopping, so the rule can be checked without ending the process.
    if (isLive && underTestHost)
        return "a model under the test host holds the live system calls: pass recording ones";
    return std::nullopt;
}

void MacCalls::assertNotLive(const MacCalls& calls, bool underTestHost)
{
    if (const auto text = problem(calls.isLive, underTestHost))
        platform::fatal(*text);
}

} // namespace tessary::ui
