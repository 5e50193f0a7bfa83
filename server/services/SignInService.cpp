/*
 * Issues sign-in codes and exchanges an accepted one for a user. The code store decides about
 * intervals, expiry and tries, while this class supplies the limits and the time and turns each
 * refusal into an ApiError. A user is looked up or created only after the code has been accepted.
 */
#include "SignInService.h"

#include "ApiError.h"
#include "Log.h"
#include "SecureRandom.h"

namespace koutou {

SignInService::SignInService(VerifyCodeStore &codes, UserStore &users, NewUserDefaults defaults,
                             Clock clock, CodeDelivery delivery)
    : m_codes(codes), m_users(users), m_defaults(std::move(defaults)), m_clock(std::move(clock)),
      m_delivery(std::move(delivery))
{
}

bool SignInService::isPhoneNumber(const std::string &text)
{
    // The length is tested first, so the reads of text[0] and text[1] stay in range.
    if (text.size() != 11 || text[0] != '1' || text[1] < '3' || text[1] > '9') {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

void SignInService::requestCode(const std::string &phone)
{
    if (!isPhoneNumber(phone)) {
        throw badRequest("手机号格式不正确");
    }
    // The code is a number, so leading zeros aren't kept: 0042 travels as 42.
    const int code = static_cast<int>(secure_random::uniform(10000));
    const auto result =
        m_codes.issue(phone, code, m_clock(), kCodeIntervalSeconds, kCodeLifetimeSeconds);
    if (result == VerifyCodeStore::IssueResult::TooSoon) {
        throw ApiError(RetCode::TooManyRequests, "验证码发送过于频繁，请稍后再试");
    }
    // Reached only when the store didn't refuse the request, so a request made too soon sends
    // nothing.
    m_delivery(phone, code);
}

User SignInService::signIn(const std::string &phone, std::int64_t code)
{
    if (!isPhoneNumber(phone)) {
        throw badRequest("手机号格式不正确");
    }
    // This must precede the cast to int, which could turn a large value such as 4294967297 into 1.
    // Out-of-range codes also never reach the store's check.
    if (code < 0 || code > 9999) {
        throw ApiError(RetCode::SignInFailed, "验证码错误");
    }
    switch (m_codes.check(phone, static_cast<int>(code), m_clock(), kMaxWrongTries)) {
    case VerifyCodeStore::CheckResult::Accepted:
        break;
    case VerifyCodeStore::CheckResult::NoCode:
        throw ApiError(RetCode::SignInFailed, "请先获取验证码");
    case VerifyCodeStore::CheckResult::Expired:
        throw ApiError(RetCode::SignInFailed, "验证码已过期，请重新获取");
    case VerifyCodeStore::CheckResult::Used:
        throw ApiError(RetCode::SignInFailed, "验证码已使用，请重新获取");
    case VerifyCodeStore::CheckResult::TooManyTries:
    // The try that uses up the limit gets the same message as later ones, telling the user to
    // request a new code.
    case VerifyCodeStore::CheckResult::LastWrong:
        throw ApiError(RetCode::SignInFailed, "验证码错误次数过多，请重新获取");
    case VerifyCodeStore::CheckResult::Wrong:
        throw ApiError(RetCode::SignInFailed, "验证码错误");
    }
    User fresh;
    fresh.userId = phone;
    // The number check above guarantees the eleven characters this substr relies on.
    fresh.nickname = "学员" + phone.substr(phone.size() - 4);
    fresh.level = m_defaults.level;
    fresh.speed = m_defaults.speed;
    fresh.createdAt = m_clock();
    User user = m_users.findOrCreate(fresh);
    log::info("signed in: ", phone);
    return user;
}

} // namespace koutou
