// What the server knows about one connection: who is signed on, in which division and
// application context. It lives exactly as long as the connection.
#pragma once

#include "store/Lexicon.h"
#include "store/Users.h"

#include <QString>

#include <optional>

class Session {
public:
    explicit Session(int id) : id(id) {}

    const int id;

    // From the connect request and the sign-on set-up; what the workstation says of itself.
    QString workstationAddress;
    QString workstationName;
    QString workstationIdentity;
    // The address the connection really comes from, as the socket tells it; empty for a session
    // that came through no socket.
    QString peerAddress;
    // Set by a call whose answer is to be held back this long (a throttled sign-on); the
    // connection takes it when it sends the answer.
    int answerDelayMs = 0;

    qint64 duz = 0; // the signed-on user; 0 before sign-on
    std::optional<Division> division;
    QString context; // the application context last opened; empty when none

    // The user who gave correct codes but must change an expired verify code before the
    // sign-on counts; 0 when none.
    qint64 awaitingVerifyChange = 0;
    int failedSignOns = 0;
    // The identity of a correctly signed token that no user was bound to yet: the one identity
    // this session may bind once its user has signed on with codes.
    QString unboundTokenIdentity;
    QString unboundTokenUpn;

    // The last lexicon search's full-text match, which the next call of the same search reuses.
    LexMatch lexiconMatch;

    bool signedOn() const { return duz > 0; }
};
