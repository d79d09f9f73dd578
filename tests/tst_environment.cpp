// What the environment must say before Qt starts: a runtime folder fit to use,
// and whether a session bus is there.
#include "testing.h"

#include "environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// Checks two decisions made from the environment alone, each as a table: a _data slot fills the
// rows, and Qt Test runs the slot of the same name once per row. The rows hold bare names and
// keywords, which the test body turns into real folders, links, files and sockets. Each run builds
// these in a temporary folder of its own, so no row depends on what another left behind.
class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void usableRuntimeFolder_data();
    void usableRuntimeFolder();
    void sessionBusMissing_data();
    void sessionBusMissing();
};

void TestEnvironment::usableRuntimeFolder_data() {
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("private folder") << QStringList{"private"} << "private";
    QTest::newRow("readable by others: passed over")
        << QStringList{"shared", "private"} << "private";
    QTest::newRow("link to a private folder: passed over")
        << QStringList{"link", "second"} << "second";
    QTest::newRow("a file: passed over") << QStringList{"file"} << "";
    QTest::newRow("missing: passed over, not made") << QStringList{"missing"} << "";
    QTest::newRow("the first that fits") << QStringList{"second", "private"} << "second";
    QTest::newRow("none") << QStringList{} << "";
}

void TestEnvironment::usableRuntimeFolder() {
    QFETCH(QStringList, candidates);
    QFETCH(QString, chosen);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString at = root.path() + '/';
    // The permissions are set after mkdir, so the umask of whoever runs the tests does not decide
    // them.
    const auto folder = [&](const char *name, QFile::Permissions permissions) {
        QVERIFY(QDir(root.path()).mkdir(name));
        QVERIFY(QFile::setPermissions(at + name, permissions));
    };
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    folder("private", owner);
    folder("second", owner);
    // Mode 0754, against 0700 for the two folders that fit.
    folder("shared", owner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther);
    QVERIFY(QFile::link(at + "private", at + "link"));
    QFile file(at + "file");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file gets the same 0700 as the private folder, so its type is all that can rule it out.
    QVERIFY(file.setPermissions(owner));
    file.close();

    std::vector<std::string> paths;
    for (const QString &name : candidates)
        paths.push_back((at + name).toStdString());
    // An empty result stands for no usable folder. For {"shared", "private"} the expected value is
    // the full path ending in "/private".
    QCOMPARE(QString::fromStdString(UsableRuntimeFolder(paths)),
             chosen.isEmpty() ? QString() : at + chosen);
    QVERIFY(!QFile::exists(at + "missing"));
}

void TestEnvironment::sessionBusMissing_data() {
    QTest::addColumn<QByteArray>("address"); // null: unset
    QTest::addColumn<QString>("bus");        // what the runtime folder holds as "bus"
    QTest::addColumn<bool>("missing");
    QTest::newRow("address given") << QByteArray("unix:path=/nowhere") << "nothing" << false;
    QTest::newRow("bus socket in the runtime folder") << QByteArray() << "socket" << false;
    QTest::newRow("runtime folder without a bus") << QByteArray() << "nothing" << true;
    QTest::newRow("a plain file named bus") << QByteArray() << "file" << true;
    QTest::newRow("no runtime folder") << QByteArray() << "no folder" << true;
    // Empty but not null, so the call below gets a pointer to "" where an unset address gives
    // nullptr.
    QTest::newRow("empty address is none") << QByteArray("") << "nothing" << true;
}

void TestEnvironment::sessionBusMissing() {
    QFETCH(QByteArray, address);
    QFETCH(QString, bus);
    QFETCH(bool, missing);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const std::string path = (runtime.path() + "/bus").toStdString();
    int socketFd = -1;
    if (bus == "socket") {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        // Strictly less, because the copy below takes size() + 1 bytes to include the closing NUL.
        QVERIFY(path.size() < sizeof name.sun_path);
        std::memcpy(name.sun_path, path.c_str(), path.size() + 1);
        // Binding creates the socket's file. Nothing listens on it, yet the row expects the bus to
        // count as present.
        QVERIFY(bind(socketFd, reinterpret_cast<sockaddr *>(&name), sizeof name) == 0);
    } else if (bus == "file") {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const std::string folder = bus == "no folder" ? std::string() : runtime.path().toStdString();
    const bool seen = SessionBusMissing(address.isNull() ? nullptr : address.constData(), folder);
    // Closed before the comparison, since a failing QCOMPARE returns from the function at once.
    if (socketFd >= 0)
        close(socketFd);
    QCOMPARE(seen, missing);
}

TAVRELLO_TEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
