/*
 * Drives a libmosquitto client from Qt's event loop as a state machine. start() loads the library,
 * configures the client and opens the socket; notifiers and the housekeeping timer then call the
 * library's loop functions, and afterLoop() turns the result into state changes. The library's
 * callbacks store what happened in members that afterLoop() reads once the library has returned.
 * publishState() and publishValue() send at once where they can, else leave work in m_dirty and
 * m_queue for flush(), state ahead of values. A failed or lost connection goes through
 * connectionEnded() to the retry timer; stop() drains what waits before it disconnects.
 */
#include "export/mqtt/brokerconnection.h"

#include "core/libraryfunction.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaObject>
#include <QRegularExpression>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace bms::mqtt {

namespace {

constexpr QByteArrayView online = "online";
// Reaches the status topic in two ways: as the last will that configure() registers, and as the
// ordinary message finishStop() sends ahead of a clean DISCONNECT.
constexpr QByteArrayView offline = "offline";
// Values and state at QoS 0: state is published again after every reconnect, so it
// needs no acknowledgement, and libmosquitto then keeps no queue of its own behind
// ours. The last will is the broker's to deliver, at QoS 1.
constexpr int valueQos = 0;
constexpr int willQos = 1;

// Milliseconds since the first call, from a monotonic clock, so that a change of the system time
// neither shortens nor stretches the reconnect delays and the connect timeout.
qint64 steadyMs()
{
    static QElapsedTimer clock;
    static std::once_flag started;
    std::call_once(started, [] { clock.start(); });
    return clock.elapsed();
}

// libmosquitto is opened when a broker is first configured, not at start: linked to
// the programs, it and the TLS libraries it needs (about 1.8 MB resident) would be
// mapped and relocated by every run of the tool, publishing or not.
struct Mosquitto {
    // decltype takes each signature from mosquitto.h, so a pointer cannot drift from the
    // declaration; its operand is not evaluated, so naming the function here does not link the
    // library.
    decltype(&::mosquitto_connack_string) mosquitto_connack_string = nullptr;
    decltype(&::mosquitto_connect_async) mosquitto_connect_async = nullptr;
    decltype(&::mosquitto_connect_v5_callback_set) mosquitto_connect_v5_callback_set = nullptr;
    decltype(&::mosquitto_destroy) mosquitto_destroy = nullptr;
    decltype(&::mosquitto_disconnect) mosquitto_disconnect = nullptr;
    decltype(&::mosquitto_disconnect_v5_callback_set) mosquitto_disconnect_v5_callback_set = nullptr;
    decltype(&::mosquitto_int_option) mosquitto_int_option = nullptr;
    decltype(&::mosquitto_lib_init) mosquitto_lib_init = nullptr;
    decltype(&::mosquitto_log_callback_set) mosquitto_log_callback_set = nullptr;
    decltype(&::mosquitto_loop_misc) mosquitto_loop_misc = nullptr;
    decltype(&::mosquitto_loop_read) mosquitto_loop_read = nullptr;
    decltype(&::mosquitto_loop_write) mosquitto_loop_write = nullptr;
    decltype(&::mosquitto_new) mosquitto_new = nullptr;
    decltype(&::mosquitto_publish) mosquitto_publish = nullptr;
    decltype(&::mosquitto_reason_string) mosquitto_reason_string = nullptr;
    decltype(&::mosquitto_socket) mosquitto_socket = nullptr;
    decltype(&::mosquitto_strerror) mosquitto_strerror = nullptr;
    decltype(&::mosquitto_tls_insecure_set) mosquitto_tls_insecure_set = nullptr;
    decltype(&::mosquitto_tls_opts_set) mosquitto_tls_opts_set = nullptr;
    decltype(&::mosquitto_tls_set) mosquitto_tls_set = nullptr;
    decltype(&::mosquitto_username_pw_set) mosquitto_username_pw_set = nullptr;
    decltype(&::mosquitto_want_write) mosquitto_want_write = nullptr;
    decltype(&::mosquitto_will_set) mosquitto_will_set = nullptr;
};

// Shared by all connections of the process. The pointers are null until loadLibrary() fills them.
Mosquitto loaded;

// Opens and initialises the library on the first call; false (and why) where it is
// not there.
bool loadLibrary(QString *problem)
{
    // A static initialiser runs once per process, so the outcome is kept: after a failure, later
    // calls report the same reason without trying again. An empty string stands for success.
    static const QString failure = [] {
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("mosquitto"));
#else
        // The 1 selects the library's major version, libmosquitto.so.1 on Linux, which is there
        // without the development package's unversioned link.
        QLibrary library(QStringLiteral("mosquitto"), 1);
#endif
        // The QLibrary object goes at the end of this block, but its destructor does not unload
        // the library, so the resolved pointers stay valid.
        if (!library.load())
            return library.errorString();
        // Stops at the first name that is missing, which leaves the later pointers null. A new
        // member of Mosquitto needs its line here too, or it stays null even after success.
        const bool complete =
            resolveFunction(library, "mosquitto_connack_string", loaded.mosquitto_connack_string)
            && resolveFunction(library, "mosquitto_connect_async", loaded.mosquitto_connect_async)
            && resolveFunction(library, "mosquitto_connect_v5_callback_set", loaded.mosquitto_connect_v5_callback_set)
            && resolveFunction(library, "mosquitto_destroy", loaded.mosquitto_destroy)
            && resolveFunction(library, "mosquitto_disconnect", loaded.mosquitto_disconnect)
            && resolveFunction(library, "mosquitto_disconnect_v5_callback_set",
                               loaded.mosquitto_disconnect_v5_callback_set)
            && resolveFunction(library, "mosquitto_int_option", loaded.mosquitto_int_option)
            && resolveFunction(library, "mosquitto_lib_init", loaded.mosquitto_lib_init)
            && resolveFunction(library, "mosquitto_log_callback_set", loaded.mosquitto_log_callback_set)
            && resolveFunction(library, "mosquitto_loop_misc", loaded.mosquitto_loop_misc)
            && resolveFunction(library, "mosquitto_loop_read", loaded.mosquitto_loop_read)
            && resolveFunction(library, "mosquitto_loop_write", loaded.mosquitto_loop_write)
            && resolveFunction(library, "mosquitto_new", loaded.mosquitto_new)
            && resolveFunction(library, "mosquitto_publish", loaded.mosquitto_publish)
            && resolveFunction(library, "mosquitto_reason_string", loaded.mosquitto_reason_string)
            && resolveFunction(library, "mosquitto_socket", loaded.mosquitto_socket)
            && resolveFunction(library, "mosquitto_strerror", loaded.mosquitto_strerror)
            && resolveFunction(library, "mosquitto_tls_insecure_set", loaded.mosquitto_tls_insecure_set)
            && resolveFunction(library, "mosquitto_tls_opts_set", loaded.mosquitto_tls_opts_set)
            && resolveFunction(library, "mosquitto_tls_set", loaded.mosquitto_tls_set)
            && resolveFunction(library, "mosquitto_username_pw_set", loaded.mosquitto_username_pw_set)
            && resolveFunction(library, "mosquitto_want_write", loaded.mosquitto_want_write)
            && resolveFunction(library, "mosquitto_will_set", loaded.mosquitto_will_set);
        if (!complete)
            return QStringLiteral("%1 lacks functions this tool needs").arg(library.fileName());
        // Has to come before any client is made; being inside the static initialiser, it runs once
        // however many connections there are.
        loaded.mosquitto_lib_init();
        return QString();
    }();
    if (!failure.isEmpty())
        *problem = QStringLiteral("libmosquitto could not be loaded: %1").arg(failure);
    return failure.isEmpty();
}

// The library's functions, once loadLibrary() has succeeded: a client exists only then.
const Mosquitto &lib()
{
    return loaded;
}

// An absolute path still names the same file if the working directory changes before libmosquitto
// opens it. The result is in the local 8-bit encoding, as the library takes plain char paths.
QByteArray pathBytes(const QString &path)
{
    return QFileInfo(path).absoluteFilePath().toLocal8Bit();
}

} // namespace

// These run inside libmosquitto's own calls, with self being the pointer given to mosquitto_new().
// They store and return: changing state, dropping the notifiers or emitting signals from here
// would happen while the library is still in the middle of its work.
struct Callbacks {
    // Called for a refusal as well as an acceptance; rc is 0 when the broker accepted. The code's
    // meaning depends on the protocol version, so afterLoop() picks the function that words it.
    static void onConnect(mosquitto *, void *self, int rc, int, const mosquitto_property *)
    {
        auto *c = static_cast<BrokerConnection *>(self);
        c->m_connackArrived = true;
        c->m_connackCode = rc;
    }

    // rc is 0 where the client itself asked to disconnect; afterLoop() then takes the reason from
    // elsewhere.
    static void onDisconnect(mosquitto *, void *self, int rc, const mosquitto_property *)
    {
        auto *c = static_cast<BrokerConnection *>(self);
        c->m_lostInCallback = true;
        c->m_lostCode = rc;
    }

    // level is a bit mask. Each error line replaces the one before, and connectNow() clears the
    // text so that a new try does not report an old reason.
    static void onLog(mosquitto *, void *self, int level, const char *text)
    {
        if (level & MOSQ_LOG_ERR)
            static_cast<BrokerConnection *>(self)->m_lastError = QString::fromUtf8(text);
    }
};

BrokerConnection::BrokerConnection(const BrokerSettings &settings, QObject *parent)
    : BrokerConnection(settings, steadyMs, parent)
{
}

// Only wires up the timers; the library is neither loaded nor a client made before start(). The
// clock goes to the reconnect schedule alone: the connect timeout is measured with steadyMs()
// whichever clock is given.
BrokerConnection::BrokerConnection(const BrokerSettings &settings, ReconnectSchedule::Clock clock, QObject *parent)
    : QObject(parent), m_settings(settings), m_schedule(std::move(clock))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &BrokerConnection::retryWhenDue);
    m_housekeeping.setInterval(int(housekeepingMs));
    connect(&m_housekeeping, &QTimer::timeout, this, &BrokerConnection::housekeeping);
    m_stopDeadline.setSingleShot(true);
    m_stopDeadline.setInterval(stopTimeoutMs);
    connect(&m_stopDeadline, &QTimer::timeout, this, &BrokerConnection::becomeStopped);
}

// The notifiers are switched off before the client closes the socket they watch. No DISCONNECT is
// sent here, so a caller that wants a clean goodbye calls stop() and waits for stopped() first.
BrokerConnection::~BrokerConnection()
{
    unwatchSocket();
    if (m_client)
        lib().mosquitto_destroy(m_client);
}

// Makes the client and gives it all that must be set before connecting. It may return false with
// m_client already made; start() then destroys that client, so the next start() configures from
// the beginning.
bool BrokerConnection::configure(QString *problem)
{
    if (!loadLibrary(problem))
        return false;
    const QByteArray id = m_settings.clientId.toUtf8();
    // A null id has the library generate one, which it allows only with the clean session asked
    // for by the true. The last argument is what the callbacks get back as self.
    m_client = lib().mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
    if (!m_client) {
        *problem =
            QStringLiteral("libmosquitto could not make a client: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    lib().mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION,
                               m_settings.protocol == BrokerSettings::Protocol::V5 ? MQTT_PROTOCOL_V5
                                                                                   : MQTT_PROTOCOL_V311);
    // Each value is a small packet of its own: without this, Nagle would hold it back
    // until the previous one is acknowledged.
    lib().mosquitto_int_option(m_client, MOSQ_OPT_TCP_NODELAY, 1);
    lib().mosquitto_connect_v5_callback_set(m_client, Callbacks::onConnect);
    lib().mosquitto_disconnect_v5_callback_set(m_client, Callbacks::onDisconnect);
    lib().mosquitto_log_callback_set(m_client, Callbacks::onLog);

    // A password without a user name is not used. An empty password is passed as null, which means
    // none at all rather than one of zero length.
    if (!m_settings.user.isEmpty()) {
        const QByteArray user = m_settings.user.toUtf8();
        const QByteArray password = m_settings.password.toUtf8();
        if (lib().mosquitto_username_pw_set(m_client, user.constData(),
                                            password.isEmpty() ? nullptr : password.constData())
            != MOSQ_ERR_SUCCESS) {
            *problem = QStringLiteral("the MQTT user name or password is not valid UTF-8 text");
            return false;
        }
    }
    if (m_settings.tls) {
        // Checked here so that the message can name the file at fault.
        for (const QString &file : {m_settings.caFile, m_settings.certFile, m_settings.keyFile}) {
            if (!file.isEmpty() && !QFileInfo(file).isReadable()) {
                *problem = QStringLiteral("cannot read %1").arg(file);
                return false;
            }
        }
        // Comparing the two isEmpty() results is an exclusive or: both given or both missing
        // passes, one alone is refused.
        if (m_settings.certFile.isEmpty() != m_settings.keyFile.isEmpty()) {
            *problem = QStringLiteral("a client certificate needs its key, and a key its certificate");
            return false;
        }
        // The paths live in named byte arrays because the calls below take bare pointers into
        // them.
        const QByteArray ca = m_settings.caFile.isEmpty() ? QByteArray() : pathBytes(m_settings.caFile);
        const QByteArray cert = m_settings.certFile.isEmpty() ? QByteArray() : pathBytes(m_settings.certFile);
        const QByteArray key = m_settings.keyFile.isEmpty() ? QByteArray() : pathBytes(m_settings.keyFile);
        // Without a CA file the system's trusted CAs check the broker.
        const int rc = m_settings.caFile.isEmpty()
                           ? lib().mosquitto_int_option(m_client, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                           : lib().mosquitto_tls_set(m_client, ca.constData(), nullptr,
                                                     cert.isEmpty() ? nullptr : cert.constData(),
                                                     key.isEmpty() ? nullptr : key.constData(), nullptr);
        if (rc == MOSQ_ERR_SUCCESS && m_settings.caFile.isEmpty() && !cert.isEmpty())
            lib().mosquitto_tls_set(m_client, nullptr, nullptr, cert.constData(), key.constData(), nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            *problem = QStringLiteral("the TLS settings were refused: %1").arg(reasonOf(rc));
            return false;
        }
        // The broker's certificate is checked, its name included.
        lib().mosquitto_tls_opts_set(m_client, 1, nullptr, nullptr);
        lib().mosquitto_tls_insecure_set(m_client, false);
    }
    // The will travels in the CONNECT packet, so it must be set before the first connect. It is
    // retained, so a client that subscribes after the loss still reads "offline".
    if (!m_settings.statusTopic.isEmpty())
        lib().mosquitto_will_set(m_client, m_settings.statusTopic.constData(), int(offline.size()), offline.data(),
                                 willQos, true);
    return true;
}

// Returns true without doing anything unless the state is Stopped. The client is configured on the
// first successful start and reused by later ones. True means that trying has begun, not that the
// broker answered.
bool BrokerConnection::start(QString *problem)
{
    if (m_state != State::Stopped)
        return true;
    if (!m_client && !configure(problem)) {
        if (m_client) {
            lib().mosquitto_destroy(m_client);
            m_client = nullptr;
        }
        return false;
    }
    m_goodbyeSent = false;
    m_schedule.end();
    connectNow();
    return true;
}

void BrokerConnection::retryWhenDue()
{
    if (m_state != State::Waiting)
        return;
    // The schedule's clock decides; the timer only wakes to look at it.
    if (!m_schedule.isDue()) {
        // Sleeps between 10 and 1000 ms at a time: with 25000 ms left it looks again after 1000,
        // with 3 ms left after 10. The schedule's clock can be a different one from the timer's,
        // so a single long sleep could miss the moment.
        m_retry.start(int(qBound<qint64>(10, m_schedule.msUntilDue(), housekeepingMs)));
        return;
    }
    connectNow();
}

// Begins one try, from start() or when the retry falls due. What the previous try left in the
// callback flags and m_lastError is cleared before the library is called, since that call can
// already produce new entries.
void BrokerConnection::connectNow()
{
    if (m_schedule.isWaiting())
        m_schedule.tryingNow();
    // Set before the connect call: if that fails at once, connectionEnded() and reasonOf() look at
    // this state to word the message.
    m_state = State::Connecting;
    m_connackArrived = false;
    m_lostInCallback = false;
    m_lastError.clear();
    m_connectStartedMs = steadyMs();
    const QByteArray host = m_settings.host.toUtf8();
    const int rc = lib().mosquitto_connect_async(m_client, host.constData(), m_settings.port,
                                                 m_settings.keepAliveSeconds);
    // Saved at once, because later library or Qt calls may overwrite errno before reasonOf() reads
    // it.
    m_errno = errno;
    // A try that fails here takes the same way as one that fails later, so it too ends in a
    // scheduled retry. A call that succeeds but leaves no socket is reported as no connection.
    if (rc != MOSQ_ERR_SUCCESS || lib().mosquitto_socket(m_client) < 0) {
        connectionEnded(reasonOf(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_NO_CONN : rc));
        return;
    }
    watchSocket();
    m_housekeeping.start();
}

// Each try has a new socket, so the notifiers are made anew. The write notifier starts enabled, as
// the end of the TCP connect shows as writability; afterLoop() later switches it off while nothing
// waits to be written, since an idle socket is nearly always writable and would keep waking the
// event loop.
void BrokerConnection::watchSocket()
{
    unwatchSocket();
    const int fd = lib().mosquitto_socket(m_client);
    m_readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_writable = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_readable, &QSocketNotifier::activated, this, [this] { service(true); });
    connect(m_writable, &QSocketNotifier::activated, this, [this] { service(false); });
}

void BrokerConnection::unwatchSocket()
{
    // The notifiers may be the ones whose signal is being handled: they go later.
    for (QSocketNotifier *notifier : {m_readable.data(), m_writable.data()}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    // Cleared at once although deletion comes later, so the null checks elsewhere see that nothing
    // is watched. A second call then finds nothing to do.
    m_readable.clear();
    m_writable.clear();
}

void BrokerConnection::service(bool readable)
{
    // While connecting, the TCP connect ends with the socket writable and the TLS
    // handshake goes on in libmosquitto's read step, whichever way the socket woke.
    int rc = MOSQ_ERR_SUCCESS;
    if (readable || m_state == State::Connecting)
        rc = lib().mosquitto_loop_read(m_client, 1);
    // The read step may have closed the socket or failed; writing then would replace the first
    // error with a less telling one.
    if (rc == MOSQ_ERR_SUCCESS && lib().mosquitto_socket(m_client) >= 0)
        rc = lib().mosquitto_loop_write(m_client, 1);
    m_errno = errno;
    afterLoop(rc);
}

// Every loop call ends here, with the library's result in rc. The order matters: first a CONNACK,
// then a loss, then sending what waits.
void BrokerConnection::afterLoop(int rc)
{
    // Looked at before the loss check because a broker that refuses usually closes the connection
    // right after, and its stated reason says more than a bare loss.
    if (m_connackArrived && m_state == State::Connecting) {
        m_connackArrived = false;
        if (m_connackCode != 0) {
            const QString reason = m_settings.protocol == BrokerSettings::Protocol::V5
                                       ? QString::fromUtf8(lib().mosquitto_reason_string(m_connackCode))
                                       : QString::fromUtf8(lib().mosquitto_connack_string(m_connackCode));
            lib().mosquitto_disconnect(m_client);
            connectionEnded(QStringLiteral("the broker refused the connection: %1").arg(reason));
            return;
        }
        // The state changes before anything is sent, as flush() does nothing while it is
        // Connecting. "online" then goes out ahead of the other state. It is not kept in
        // m_retained, so this is the place that repeats it after each reconnect.
        m_state = State::Connected;
        m_schedule.end();
        if (!m_settings.statusTopic.isEmpty() && m_settings.announceOnline)
            send(m_settings.statusTopic, online.toByteArray(), true);
        // All the state again, for a broker that may have lost it.
        m_dirty = m_retained.keys();
        // Must hold the same topics as m_dirty. Removals made during the outage are among them, as
        // entries with an empty payload.
        m_dirtySet = QSet<QByteArray>(m_dirty.begin(), m_dirty.end());
        if (m_droppedThisOutage > 0)
            Q_EMIT note(
                QStringLiteral("MQTT: %1 values were dropped while the broker was away").arg(m_droppedThisOutage));
        m_droppedThisOutage = 0;
        Q_EMIT note(QStringLiteral("MQTT: connected to %1").arg(m_settings.where()));
        Q_EMIT connected();
        flush();
    }
    // libmosquitto closes the socket itself on many errors, so a missing socket counts as a loss
    // even when rc reports success.
    const bool socketGone = lib().mosquitto_socket(m_client) < 0;
    if (m_lostInCallback || socketGone || (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN)) {
        // While stopping, the end of the connection is what was waited for, so no retry is
        // scheduled.
        if (m_state == State::Stopping || m_state == State::Stopped) {
            becomeStopped();
            return;
        }
        if (m_state == State::Connecting || m_state == State::Connected) {
            // The callback's code comes first, unless it is 0, then rc. If both are 0 the text is
            // that of a lost connection, so a loss is never reported as "No error".
            const int code = m_lostInCallback && m_lostCode != MOSQ_ERR_SUCCESS ? m_lostCode : rc;
            connectionEnded(reasonOf(code == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : code));
            return;
        }
    }
    if (m_state == State::Connected || m_state == State::Stopping)
        flush();
    if (m_writable)
        m_writable->setEnabled(m_state == State::Connecting || lib().mosquitto_want_write(m_client));
}

// Words a library result for the log. It relies on m_errno, m_lastError and m_state as they were
// when the call failed, so it has to be called before the state is changed.
QString BrokerConnection::reasonOf(int rc) const
{
    QString reason;
    if (rc == MOSQ_ERR_ERRNO)
        reason = QString::fromLocal8Bit(strerror(m_errno));
    else
        reason = QString::fromUtf8(lib().mosquitto_strerror(rc));
    if (rc == MOSQ_ERR_TLS || (m_settings.tls && !m_lastError.isEmpty())) {
        // The pattern strips the leading parts of OpenSSL's line: the one shown below loses
        // "OpenSSL Error[0]: ", "error:0A000086:" and "SSL routines::", which leaves "certificate
        // verify failed".
        QString detail = m_lastError;
        // "OpenSSL Error[0]: error:0A000086:SSL routines::certificate verify failed"
        detail.remove(QRegularExpression(
            QStringLiteral("^OpenSSL Error\\[\\d+\\]: (error:[0-9A-Fa-f]+:)?([^:]*routines:[^:]*:)?")));
        reason = QStringLiteral("the TLS handshake failed: %1").arg(detail.isEmpty() ? reason : detail);
        if (m_lastError.contains(QLatin1String("certificate verify failed")))
            reason += m_settings.caFile.isEmpty()
                          ? QStringLiteral(" (no CA trusted by this system signed the broker's certificate; give "
                                           "the broker's CA with --cafile)")
                          : QStringLiteral(" (the broker's certificate is not signed by the CA in %1, or does not "
                                           "name %2)")
                                .arg(m_settings.caFile, m_settings.host);
    } else if (m_settings.tls && m_state == State::Connecting && rc == MOSQ_ERR_ERRNO && m_errno == EPROTO) {
        reason = QStringLiteral("the broker broke off the TLS session (%1): it may want a client certificate "
                                "and key")
                     .arg(reason);
    }
    return reason;
}

// The common end of a failed try and of a lost connection. disconnected() is therefore emitted
// after each failed try too, not just after a connected() one.
void BrokerConnection::connectionEnded(const QString &reason)
{
    // Read before the state is overwritten below; it chooses between the "lost" and the "cannot
    // connect" text.
    const bool wasConnected = m_state == State::Connected;
    unwatchSocket();
    m_housekeeping.stop();
    m_state = State::Waiting;
    if (!m_schedule.isWaiting())
        m_schedule.begin();
    m_retry.start(int(qBound<qint64>(10, m_schedule.msUntilDue(), housekeepingMs)));
    // Rounded up to whole seconds: 2500 ms is shown as 3 s and 1 ms as 1 s.
    const qint64 seconds = (m_schedule.msUntilDue() + 999) / 1000;
    if (wasConnected)
        Q_EMIT note(QStringLiteral("MQTT: lost the broker %1: %2; trying again in %3 s")
                        .arg(m_settings.where(), reason)
                        .arg(seconds));
    else
        Q_EMIT note(QStringLiteral("MQTT: cannot connect to %1: %2; trying again in %3 s")
                        .arg(m_settings.where(), reason)
                        .arg(seconds));
    Q_EMIT disconnected(reason);
}

// Runs once a second while a socket is watched. When connected it lets the library do its
// keepalive work, and the result goes through afterLoop() like any other.
void BrokerConnection::housekeeping()
{
    // Looked at once per tick, so a silent broker is given up after roughly 10 to 11 seconds.
    if (m_state == State::Connecting && steadyMs() - m_connectStartedMs > connectTimeoutMs) {
        connectionEnded(QStringLiteral("no answer within %1 s").arg(connectTimeoutMs / 1000));
        return;
    }
    if (m_state == State::Connected || m_state == State::Stopping) {
        const int rc = lib().mosquitto_loop_misc(m_client);
        m_errno = errno;
        afterLoop(rc);
    } else if (m_state == State::Connecting) {
        // Pushes a slow connect or handshake along without a socket event: in this state service()
        // does the read step as well as the write step.
        service(false);
    }
}

// True means that the library took the message, not that the broker has it: at QoS 0 no
// acknowledgement comes. m_sent counts state and status messages along with values.
bool BrokerConnection::send(const QByteArray &topic, const QByteArray &payload, bool retained)
{
    const int rc = lib().mosquitto_publish(m_client, nullptr, topic.constData(), int(payload.size()),
                                           payload.constData(), valueQos, retained);
    if (rc == MOSQ_ERR_SUCCESS) {
        ++m_sent;
        return true;
    }
    // These results concern the message itself rather than the connection, so no later event would
    // report them.
    if (rc == MOSQ_ERR_PAYLOAD_SIZE || rc == MOSQ_ERR_OVERSIZE_PACKET || rc == MOSQ_ERR_MALFORMED_UTF8
        || rc == MOSQ_ERR_INVAL)
        Q_EMIT note(QStringLiteral("MQTT: %1 not published: %2").arg(QString::fromUtf8(topic), reasonOf(rc)));
    // Otherwise the connection is failing; the read step will say so.
    ++m_dropped;
    return false;
}

// Sends until the library has bytes it could not write. The write notifier then wakes service(),
// and afterLoop() calls here again, so a backlog stays in m_dirty and m_queue, where newer state
// can still replace older.
void BrokerConnection::flush()
{
    while ((m_state == State::Connected || m_state == State::Stopping) && !lib().mosquitto_want_write(m_client)) {
        if (!m_dirty.isEmpty()) {
            const QByteArray topic = m_dirty.takeFirst();
            m_dirtySet.remove(topic);
            const auto payload = m_retained.constFind(topic);
            if (payload == m_retained.constEnd())
                continue;
            send(topic, *payload, true);
            // An empty retained message removes the topic at the broker; it has done
            // so now and is not sent again.
            if (payload->isEmpty())
                m_retained.remove(topic);
        } else if (!m_queue.empty()) {
            // Moved out before the send, so the message no longer depends on the queue while it is
            // being sent.
            const Message message = std::move(m_queue.front());
            m_queue.pop_front();
            send(message.topic, message.payload, false);
        } else {
            break;
        }
    }
    if (m_writable)
        m_writable->setEnabled(m_state == State::Connecting || lib().mosquitto_want_write(m_client));
    // Everything has gone out, so the goodbye can follow. finishStop() comes back here through
    // afterLoop(), and m_goodbyeSent keeps it from starting a second time.
    if (m_state == State::Stopping && !m_goodbyeSent && m_dirty.isEmpty() && m_queue.empty())
        finishStop();
}

void BrokerConnection::publishValue(const QByteArray &topic, const QByteArray &payload)
{
    // The direct way needs an empty queue, or a new value would overtake older ones that still
    // wait.
    if (m_state == State::Connected && m_queue.empty() && !lib().mosquitto_want_write(m_client)) {
        send(topic, payload, false);
        if (m_writable && lib().mosquitto_want_write(m_client))
            m_writable->setEnabled(true);
        return;
    }
    // Without a connection wanted, a value is discarded and not counted as dropped.
    if (m_state == State::Stopped)
        return;
    // With a limit of 3 and a, b, c waiting, a new d pushes out a and leaves b, c, d. A limit
    // below 1 works as 1.
    if (int(m_queue.size()) >= qMax(1, m_settings.queueLimit)) {
        m_queue.pop_front();
        ++m_dropped;
        // The note comes with the first drop only; afterLoop() resets this count on the next
        // connect, where it reports the total. m_dropped keeps counting.
        if (m_droppedThisOutage++ == 0)
            Q_EMIT note(QStringLiteral("MQTT: %1 values wait for the broker; the oldest are dropped from now on")
                            .arg(m_settings.queueLimit));
    }
    m_queue.push_back({topic, payload});
}

// Unlike a value, state is also accepted while stopped: it is stored and goes out after the next
// connect.
void BrokerConnection::publishState(const QByteArray &topic, const QByteArray &payload)
{
    const auto known = m_retained.constFind(topic);
    // The same payload again is skipped if it is not waiting to be sent. After an outage it goes
    // out anyway, as afterLoop() marks all of m_retained.
    if (known != m_retained.constEnd() && *known == payload && !m_dirtySet.contains(topic))
        return;
    // Removing a topic unknown here is pointless to remember while away. When connected it is
    // still sent, since the broker may hold a retained message from an earlier run.
    if (known == m_retained.constEnd() && payload.isEmpty() && m_state != State::Connected)
        return;
    // Inserting may move the hash's contents, so known must not be used from here on.
    m_retained.insert(topic, payload);
    if (m_state == State::Connected && m_dirty.isEmpty() && !lib().mosquitto_want_write(m_client)) {
        send(topic, payload, true);
        if (payload.isEmpty())
            m_retained.remove(topic);
        if (m_writable && lib().mosquitto_want_write(m_client))
            m_writable->setEnabled(true);
        return;
    }
    // A topic waits once, however often it changes: if 1 and then 2 are published before it is
    // sent, the single entry in m_dirty sends 2, because flush() looks up the payload at that
    // moment.
    if (!m_dirtySet.contains(topic)) {
        m_dirty.append(topic);
        m_dirtySet.insert(topic);
    }
}

void BrokerConnection::stop()
{
    if (m_state == State::Stopped || m_state == State::Stopping)
        return;
    m_retry.stop();
    m_schedule.end();
    // Without a connection nothing can be flushed and no goodbye sent, so this ends at once.
    if (m_state != State::Connected) {
        becomeStopped();
        return;
    }
    // flush() still sends in this state, but a lost connection no longer leads to a retry. The
    // deadline ends the wait if the broker stops taking data.
    m_state = State::Stopping;
    m_stopDeadline.start();
    flush();
}

// The flag is set first because afterLoop() below may call flush() again. "offline" must precede
// the DISCONNECT, after which the client may send nothing more on this connection.
void BrokerConnection::finishStop()
{
    m_goodbyeSent = true;
    if (!m_settings.statusTopic.isEmpty())
        send(m_settings.statusTopic, offline.toByteArray(), true);
    lib().mosquitto_disconnect(m_client);
    if (m_writable)
        m_writable->setEnabled(true);
    // If the library has already closed the socket, this completes the stop now; otherwise the
    // socket's next event, the housekeeping timer or the stop deadline does.
    afterLoop(MOSQ_ERR_SUCCESS);
}

// Reached from several paths, some of which can follow each other; the state check makes stopped()
// come once per stop. The client, m_retained and m_queue are kept, so a later start() goes on with
// them.
void BrokerConnection::becomeStopped()
{
    if (m_state == State::Stopped)
        return;
    unwatchSocket();
    m_housekeeping.stop();
    m_stopDeadline.stop();
    m_retry.stop();
    m_schedule.end();
    m_state = State::Stopped;
    // Queued, because callers such as afterLoop() still use members after this returns; a slot
    // that deletes or restarts the connection then runs with none of them on the stack.
    QMetaObject::invokeMethod(this, &BrokerConnection::stopped, Qt::QueuedConnection);
}

} // namespace bms::mqtt
