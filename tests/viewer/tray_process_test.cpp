// The real kpviewer on a virtual X display (Xvfb) with a tray host on a private session bus: a
// StatusNotifierWatcher (python3-dbusmock) that says a host is registered, so Qt's xcb platform
// shows the tray icon as a StatusNotifierItem. The test reads the item and its menu over D-Bus,
// closes the window as a window manager would (WM_DELETE_WINDOW) and clicks the menu's entries.
// The program runs in a network namespace of its own (unshare -rn: no network but a loopback that
// is down), so the load at start fails at once and the window shows the copy in its folder, the
// sample report.
#include "testing/childprocess.h"
#include "testing/notificationbus.h"
#include "testing/testfiles.h"
#include "viewer/trayicon.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/xcb.h>

namespace {

using kptest::MockCall;
using kptest::NotificationBus;

const QString kKpviewer = QStringLiteral(KP_KPVIEWER);
const QString kXvfb = QStringLiteral("/usr/bin/Xvfb");
const QString kUnshare = QStringLiteral("/usr/bin/unshare");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Longest waits: for a helper or the program to come up, for a change to show.
constexpr std::chrono::milliseconds kStartLimit{20000};
constexpr int kChangeLimitMs = 10000;
constexpr int kPollMs = 50;
constexpr int kCallLimitMs = 5000;
// How long the program is watched after its window went away, to see that it goes on.
constexpr int kStillRunningMs = 1000;
constexpr qint64 kMaxLine = 64;

// Polls `done` until it holds or kChangeLimitMs has gone by.
template <typename Condition> bool waitFor(Condition done)
{
    const QDeadlineTimer deadline(kChangeLimitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// One entry of a dbusmenu layout and the entries under it.
struct MenuEntry
{
    int id = 0;
    QVariantMap properties;
    QList<MenuEntry> children;
};

// (ia{sv}av): the id, the properties, the children each in a variant.
MenuEntry readMenuEntry(const QDBusArgument& argument)
{
    MenuEntry entry;
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        entry.children << readMenuEntry(child.variant().value<QDBusArgument>());
    }
    argument.endArray();
    argument.endStructure();
    return entry;
}

// An item's icon or tool tip picture: a(iiay), width, height and ARGB32 bytes.
struct IconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray argb;
};

QList<IconPixmap> readPixmaps(const QDBusArgument& argument)
{
    QList<IconPixmap> pixmaps;
    argument.beginArray();
    while (!argument.atEnd()) {
        IconPixmap pixmap;
        argument.beginStructure();
        argument >> pixmap.width >> pixmap.height >> pixmap.argb;
        argument.endStructure();
        pixmaps << pixmap;
    }
    argument.endArray();
    return pixmaps;
}

// The picture as an item gives it: ARGB32 pixels, each in network byte order.
QByteArray itemPixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes(qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized);
    for (int y = 0; y < argb.height(); ++y)
        qToBigEndian<quint32>(argb.constScanLine(y), argb.width(),
                              bytes.data() + qsizetype(y) * argb.width() * 4);
    return bytes;
}

// (sa(iiay)ss): icon name, icon pixmaps, title, description.
struct ToolTip
{
    QString title;
    QString description;
};

ToolTip readToolTip(const QDBusArgument& argument)
{
    ToolTip tip;
    QString iconName;
    argument.beginStructure();
    argument >> iconName;
    readPixmaps(argument);
    argument >> tip.title >> tip.description;
    argument.endStructure();
    return tip;
}

// The X display's side: finds the program's window and closes it as a window manager would.
class Display
{
public:
    explicit Display(const QString& name) : connection_(xcb_connect(name.toLocal8Bit().constData(), nullptr))
    {
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    // A top-level window of process `pid` that is shown, with a title (not Qt's hidden leader).
    std::optional<xcb_window_t> shownWindowOf(qint64 pid)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr);
        if (!tree)
            return std::nullopt;
        std::optional<xcb_window_t> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            if (isShown(children[i]) && cardinal(children[i], atom("_NET_WM_PID")) == quint32(pid) &&
                !property(children[i], atom("_NET_WM_NAME")).isEmpty())
                found = children[i];
        }
        free(tree);
        return found;
    }

    bool isShown(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return shown;
    }

    // WM_PROTOCOLS' WM_DELETE_WINDOW: the close a window manager's close button sends.
    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)); // in bytes
        free(reply);
        return value;
    }

    std::optional<quint32> cardinal(xcb_window_t window, xcb_atom_t name)
    {
        const QByteArray value = property(window, name);
        if (value.size() != sizeof(quint32))
            return std::nullopt;
        quint32 result = 0;
        memcpy(&result, value.constData(), sizeof result);
        return result;
    }

    xcb_connection_t* connection_;
};

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kCallLimitMs);
}

// Whether a process can have a network namespace of its own here.
bool unshareWorks()
{
    QProcess probe;
    kptest::dieWithParent(probe);
    probe.start(kUnshare, {QStringLiteral("-rn"), QStringLiteral("true")});
    const bool ended = probe.waitForFinished(kCallLimitMs);
    stop(probe);
    return ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Xvfb, the bus with the tray host's watcher, and kpviewer with tray/keepWatching=true, in a
// scratch folder of their own.
class TrayProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kXvfb)) << "Xvfb is missing (package xvfb)";
        ASSERT_TRUE(unshareWorks()) << "unshare -rn fails: no network namespace for the program here";
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(bus_.start()) << bus_.log().toStdString();
        startXvfb();
        if (HasFatalFailure())
            return;
        startViewer();
    }

    void TearDown() override
    {
        stop(viewer_);
        stop(xvfb_);
        QDBusConnection::disconnectFromBus(connectionName());
        bus_.stop();
        if (HasFailure())
            ADD_FAILURE() << "kpviewer's standard error:\n" << viewerErrors().toStdString();
    }

    void startXvfb()
    {
        kptest::dieWithParent(xvfb_);
        xvfb_.setStandardErrorFile(dir_.filePath(QStringLiteral("xvfb.log")));
        xvfb_.start(kXvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        const kptest::FirstLine first = kptest::firstLine(xvfb_, kStartLimit, kMaxLine);
        ASSERT_TRUE(first.line && !first.line->isEmpty()) << "Xvfb gave no display";
        display_ = QStringLiteral(":") + QString::fromLatin1(*first.line);
    }

    void startViewer()
    {
        QDir scratch(dir_.path());
        for (const char* name : {"work", "config/kpviewer", "data", "home", "runtime"})
            ASSERT_TRUE(scratch.mkpath(QLatin1String(name)));
        QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(kptest::fixturePath(QStringLiteral("DGD.txt")),
                                scratch.filePath(QStringLiteral("work/DGD.txt"))));
        ASSERT_TRUE(kptest::writeAll(scratch.filePath(QStringLiteral("config/kpviewer/kpviewer.conf")),
                                     "[refresh]\nautomatic=false\nloadAtStart=true\n"
                                     "[tray]\nkeepWatching=true\n"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
              "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "QT_QPA_PLATFORMTHEME"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
        environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.filePath(QStringLiteral("runtime")));
        environment_ = environment;
        kptest::dieWithParent(viewer_);
        viewer_.setProcessEnvironment(environment);
        viewer_.setWorkingDirectory(scratch.filePath(QStringLiteral("work")));
        viewer_.setStandardOutputFile(QProcess::nullDevice());
        viewer_.setStandardErrorFile(dir_.filePath(QStringLiteral("kpviewer.log")));
        viewer_.start(kUnshare, {QStringLiteral("-rn"), kKpviewer});
        ASSERT_TRUE(viewer_.waitForStarted(kCallLimitMs)) << viewer_.errorString().toStdString();
    }

    // What `kpviewer --summary --offline` says of the same copy, a sentence a line.
    QStringList commandLineSummary()
    {
        QProcess summary;
        kptest::dieWithParent(summary);
        summary.setProcessEnvironment(environment_);
        summary.setWorkingDirectory(QDir(dir_.path()).filePath(QStringLiteral("work")));
        summary.start(kKpviewer, {QStringLiteral("--summary"), QStringLiteral("--offline")});
        if (!summary.waitForFinished(kCallLimitMs) || summary.exitCode() != 0) {
            stop(summary);
            return {};
        }
        QStringList sentences =
            QString::fromUtf8(summary.readAllStandardOutput()).trimmed().split(QStringLiteral(". "));
        for (QString& sentence : sentences)
            if (sentence.endsWith(u'.'))
                sentence.chop(1);
        return sentences;
    }

    QString viewerErrors() const
    {
        return QString::fromLocal8Bit(kptest::readAll(dir_.filePath(QStringLiteral("kpviewer.log"))));
    }

    QString connectionName() const { return QStringLiteral("kptest tray ") + bus_.address(); }

    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(bus_.address(), connectionName());
    }

    // The service names the watcher was given by RegisterStatusNotifierItem.
    QStringList registeredItems()
    {
        QStringList items;
        for (const MockCall& call : bus_.calls())
            if (call.method == QStringLiteral("RegisterStatusNotifierItem") && call.args.size() == 1)
                items << call.args.at(0).toString();
        return items;
    }

    // The one item that registered (waits for it); empty when none or more than one did.
    QString itemService()
    {
        waitFor([&] { return !registeredItems().isEmpty() || viewer_.state() == QProcess::NotRunning; });
        const QStringList items = registeredItems();
        return items.size() == 1 ? items.front() : QString();
    }

    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return connection().call(message, QDBus::Block, kCallLimitMs);
    }

    QVariant itemProperty(const QString& service, const QString& name)
    {
        const QDBusMessage reply =
            call(service, kItemPath, kProperties, QStringLiteral("Get"), {kItemInterface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().at(0).value<QDBusVariant>().variant();
    }

    // The item's menu: the entries under its root.
    QList<MenuEntry> menu(const QString& service)
    {
        const QString path = itemProperty(service, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        if (path.isEmpty())
            return {};
        const QDBusMessage reply =
            call(service, path, kMenuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return {};
        return readMenuEntry(reply.arguments().at(1).value<QDBusArgument>()).children;
    }

    // Clicks the menu entry with this label; false when there is none or the click was refused.
    bool clickMenu(const QString& service, const QString& label)
    {
        const QString path = itemProperty(service, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        for (const MenuEntry& entry : menu(service)) {
            if (entry.properties.value(QStringLiteral("label")).toString() != label)
                continue;
            const QDBusMessage reply =
                call(service, path, kMenuInterface, QStringLiteral("Event"),
                     {entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
            return reply.type() == QDBusMessage::ReplyMessage;
        }
        return false;
    }

    NotificationBus bus_{kptest::statusNotifierWatcher()};
    QTemporaryDir dir_;
    QProcess xvfb_;
    QProcess viewer_;
    QString display_;
    QProcessEnvironment environment_;
};

TEST_F(TrayProcessTest, ItemCarriesTheSummaryTheIconAndTheMenu)
{
    const QString service = itemService();
    ASSERT_FALSE(service.isEmpty()) << "registered: " << registeredItems().join(u' ').toStdString();

    // The tool tip follows the window's summary: once the copy is shown, the report's issue and its
    // newest value as the command line gives them for the same copy (the lines after those say how
    // old the value is now, which may differ between the two).
    const QStringList expected = commandLineSummary().mid(0, 2);
    ASSERT_EQ(expected.size(), 2);
    ToolTip tip;
    const auto reportLines = [&] {
        tip = readToolTip(itemProperty(service, QStringLiteral("ToolTip")).value<QDBusArgument>());
        const QString text = tip.title.isEmpty() ? tip.description : tip.title;
        return text.split(u'\n').mid(0, 2);
    };
    EXPECT_TRUE(waitFor([&] { return reportLines() == expected; }))
        << "title: " << tip.title.toStdString() << "\ndescription: " << tip.description.toStdString()
        << "\nexpected first: " << expected.join(u'\n').toStdString();

    // The icon goes as pixmaps (no icon theme has it) and shows the newest value's class, from the
    // summary's "Latest Kp 4o ...": every size the window draws is there, as the window draws it.
    const QString latest = expected.at(1).section(u' ', 2, 2);
    ASSERT_FALSE(latest.isEmpty());
    const double value = latest.left(1).toDouble();
    const auto iconShowsTheValue = [&] {
        const QList<IconPixmap> pixmaps =
            readPixmaps(itemProperty(service, QStringLiteral("IconPixmap")).value<QDBusArgument>());
        int matching = 0;
        for (const IconPixmap& pixmap : pixmaps)
            if (pixmap.width == pixmap.height && std::ranges::count(kp::kTrayIconSizes, pixmap.width) == 1 &&
                pixmap.argb == itemPixels(kp::trayIconImage(value, kp::stormLevel(value), pixmap.width)))
                ++matching;
        return matching == int(std::size(kp::kTrayIconSizes));
    };
    EXPECT_TRUE(waitFor(iconShowsTheValue)) << "the icon does not show " << latest.toStdString();

    QStringList labels;
    for (const MenuEntry& entry : menu(service))
        if (entry.properties.value(QStringLiteral("type")).toString() != QStringLiteral("separator"))
            labels << entry.properties.value(QStringLiteral("label")).toString();
    EXPECT_EQ(labels,
              QStringList({QStringLiteral("Show"), QStringLiteral("Check now"), QStringLiteral("Quit")}));
}

TEST_F(TrayProcessTest, ClosedWindowKeepsWatchingUntilQuitFromTheMenu)
{
    const QString service = itemService();
    ASSERT_FALSE(service.isEmpty()) << "registered: " << registeredItems().join(u' ').toStdString();
    Display display(display_);
    ASSERT_TRUE(display.connected());
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(waitFor([&] { return (window = display.shownWindowOf(viewer_.processId())).has_value(); }))
        << "the window was never shown";

    // Closed, the window only hides and the program goes on.
    const auto closeAndStayRunning = [&] {
        display.askToClose(*window);
        EXPECT_TRUE(waitFor([&] { return !display.isShown(*window); })) << "the window did not go";
        EXPECT_FALSE(viewer_.waitForFinished(kStillRunningMs)) << "the program ended with its window";
        return viewer_.state() == QProcess::Running;
    };
    // The menu's Show or a click on the icon brings it back.
    const QList<std::pair<const char*, std::function<bool()>>> bringBacks = {
        {"the menu's Show", [&] { return clickMenu(service, QStringLiteral("Show")); }},
        {"a click on the icon",
         [&] {
             return call(service, kItemPath, kItemInterface, QStringLiteral("Activate"), {0, 0}).type() ==
                    QDBusMessage::ReplyMessage;
         }},
    };
    for (const auto& [way, bringBack] : bringBacks) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(closeAndStayRunning());
        ASSERT_TRUE(bringBack());
        EXPECT_TRUE(waitFor([&] { return display.isShown(*window); })) << "the window did not come back";
    }
    EXPECT_EQ(registeredItems().size(), 1);

    // Quit from the menu while the window is hidden ends the program.
    ASSERT_TRUE(closeAndStayRunning());
    ASSERT_TRUE(clickMenu(service, QStringLiteral("Quit")));
    ASSERT_TRUE(viewer_.waitForFinished(kChangeLimitMs)) << "Quit did not end the program";
    EXPECT_EQ(viewer_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer_.exitCode(), 0);
}

} // namespace
