// Runs one remote procedure call for a session: finds its handler, refuses it when the session
// may not call it yet, runs a filing procedure in one transaction, turns store failures into a
// server error, and logs one line that names the outcome but holds nothing the client sent.
#pragma once

#include "RpcRegistry.h"
#include "WireCodecDecode.h"

class Session;
class Store;
struct ServerContext;

RpcAnswer dispatchCall(ServerContext &server, Store &store, Session &session, const Wire::Request &request);

// A name or text from a client made safe for one log line: control characters become "?" and
// it is cut at 80 characters.
QString loggable(const QString &text);
// A name from a client made safe to quote in an answer: every character but printable ASCII is
// shown as \xNN (or \x{NNNN}), and it is cut at 64 characters, so the wire can always carry it.
QString quotable(const QString &text);
