// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/httpclient.h"

#include <QString>
#include <chrono>
#include <exception>

// Waiting for a download in a test: HttpClient only starts one and reports
// its end later, from the event loop, which the test runs meanwhile.
namespace solvano::test {

// Starts the download `client` is set up for and runs the event loop until
// its completion is called; returns the failure it was called with, null
// when the document is in the receive buffer. What start() refuses at once
// (busy, a bad address) it throws. The test fails when the completion runs
// inside start() or a second time, whenever that happens, and when the
// download has not ended within `bound`, which guards against a hang and
// times nothing: the download is then aborted and a failure saying so
// returned.
std::exception_ptr downloadAndWait(HttpClient &client,
                                   std::chrono::milliseconds bound = std::chrono::minutes(2));

// "" for no failure, an HttpError's message, what() of another exception.
QString failureMessage(const std::exception_ptr &failure);

} // namespace solvano::test
