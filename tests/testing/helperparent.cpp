// A stand-in for a test process that dies: it starts a Python helper (the script and its
// arguments from the command line), prints "<helper's process id> <port>" and then waits to be
// killed, so a test can kill it and check that the helper went with it.
#include "testing/pythonhelper.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

// How long the process waits to be killed before it ends by itself.
constexpr unsigned long kWaitToBeKilledS = 60;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s SCRIPT [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    kptest::PythonHelper helper;
    if (!helper.start(arguments[1], arguments.mid(2))) {
        std::fprintf(stderr, "%s\n", qPrintable(helper.log()));
        return 1;
    }
    std::printf("%lld %u\n", static_cast<long long>(helper.processId()), unsigned(helper.port()));
    std::fflush(stdout);
    QThread::sleep(kWaitToBeKilledS);
    return 0;
}
