#pragma once
// A pseudo-terminal pair in raw mode. The master is the device's end; one
// slave descriptor stays open in here so that the master reads no hang-up
// while no client has the slave open, or after a client has closed it.
//
// Clients reach the slave only through a symlink in a folder of this
// object's own (slavePath()), never by the system's name: the system hands
// a closed pair's number to the next process that asks, so a client that
// opened /dev/pts/N again after the line had gone could reach another
// process's line. The link goes before the pair closes, as a pulled
// adapter's device file goes, so that such an open finds nothing; each
// opening gets a link of its own name.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool open();
    void close();
    bool isOpen() const { return master >= 0; }
    int masterFd() const { return master; }
    // The link clients open; after close() the name it had, which then
    // leads nowhere.
    QString slavePath() const { return path; }
    QString errorString() const { return error; }

    // Everything the client has written so far (empty when nothing waits).
    QByteArray readAvailable();
    // Writes all of bytes in one call where the line takes them; false when
    // the line is gone or stays full.
    bool writeAll(const QByteArray &bytes);

    // Like a real port, the line drops what its client left unread when the
    // client closes it, and takes nothing while no client has it open.
    // followClients() takes in the opens and closes seen so far (it is cheap;
    // call it before reading or writing); hasClient() is true while a client
    // has the slave open, and also when opens cannot be watched here.
    void followClients();
    bool hasClient() const { return watch < 0 || clients > 0; }
    // How often a client has opened the line while none had it: each such
    // opening begins a session of its own (0 while opens cannot be watched).
    int sessionCount() const { return sessions; }
    int clientWatchFd() const { return watch; }

private:
    bool openOnce();
    bool makeLink();
    void removeLink();
    bool fail(const char *what);

    int master = -1;
    int slave = -1;
    int watch = -1; // inotify on the slave's node: its opens and closes
    int clients = 0;
    int sessions = 0;
    int links = 0;                         // links made so far, each with a name of its own
    std::unique_ptr<QTemporaryDir> folder; // where the links live, made at the first open
    QString node;                          // the system's name of the slave
    QString path;                          // the link to it
    bool linked = false;                   // path stands and leads to node
    QString error;
};
