#pragma once

#include <QString>

// The code-entry screen: it is told the number the code was sent to.
class SignInCodeTarget
{
public:
    virtual ~SignInCodeTarget() = default;

    virtual void updatePhoneNumber(const QString &phoneNumber) = 0;
};
