/*
 * Tests the text rules for form fields, the folding of text for comparison and the collecting of
 * problems into one error. Each rule is a plain function that returns a problem text or nothing,
 * so a single table can drive all of them. The last test feeds such results into a FormProblems
 * and looks at the error it throws. No server or database is involved.
 */
#include "server/core/form_rules.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using Check = std::optional<std::string> (*)(std::string_view);

// One text for one rule. The rule's name serves only the failure message, while the function
// pointer does the checking.
struct Case {
    const char* rule;
    Check check;
    std::string text;
    bool accepted;
};

TEST(FormRules, AcceptAndRefuseTheirTexts) {
    // Lengths are tried at or just past their limits: passwords of 6 and 100 characters pass, 5
    // and 101 fail, and a username of 21 is too long. The long email has 250 letters plus "@b.co",
    // 255 in all. Letters outside ASCII are refused in usernames but allowed in display names,
    // where inner spaces are fine and outer ones are not.
    const std::vector<Case> cases = {
        {"email", email_problem, "a@b.co", true},
        {"email", email_problem, "First.Last+tag@mail.example.org", true},
        {"email", email_problem, "plain", false},
        {"email", email_problem, "@example.com", false},
        {"email", email_problem, "a@@example.com", false},
        {"email", email_problem, "a@example", false},
        {"email", email_problem, "a@.com", false},
        {"email", email_problem, "a@example.", false},
        {"email", email_problem, "a b@example.com", false},
        {"email", email_problem, "a\n@example.com", false},
        {"email", email_problem, std::string(250, 'a') + "@b.co", false},
        {"password", password_problem, "123456", true},
        {"password", password_problem, "12345", false},
        {"password", password_problem, std::string(100, 'p'), true},
        {"password", password_problem, std::string(101, 'p'), false},
        {"username", username_problem, "abc", true},
        {"username", username_problem, "Player_One-2.0", true},
        {"username", username_problem, "ab", false},
        {"username", username_problem, std::string(21, 'u'), false},
        {"username", username_problem, "space man", false},
        {"username", username_problem, "émile", false},
        {"display_name", display_name_problem, "Hero Of Time", true},
        {"display_name", display_name_problem, "Zoë", true},
        {"display_name", display_name_problem, "ab", false},
        {"display_name", display_name_problem, " lead", false},
        {"display_name", display_name_problem, "trail ", false},
        {"display_name", display_name_problem, "tab\there", false},
        {"device_id", device_id_problem, "7f3e-device", true},
        {"device_id", device_id_problem, "", false},
        {"device_id", device_id_problem, std::string(129, 'd'), false},
        {"statistic", statistic_name_problem, "HightScore", true},
        {"statistic", statistic_name_problem, "bad name", false},
        {"statistic", statistic_name_problem, "", false},
    };
    for (const auto& c : cases) {
        // A rule returns a value only when it has a complaint, hence the negation.
        EXPECT_EQ(!c.check(c.text).has_value(), c.accepted) << c.rule << " \"" << c.text << "\"";
    }
}

TEST(FormRules, ComparisonKeysFoldAsciiCaseOnly) {
    EXPECT_EQ(comparison_key("Alice@Example.COM"), "alice@example.com");
    // Folding leaves the Ë alone, so texts that differ only in the case of such a letter get
    // different keys.
    EXPECT_EQ(comparison_key("ZOË"), "zoË");
}

TEST(FormRules, ProblemsOfSeveralFieldsAreReportedTogether) {
    FormProblems problems;
    problems.check("email", email_problem("nope"));
    // This password is acceptable, so the check adds nothing and only two of the three fields end
    // up in the error.
    problems.check("password", password_problem("fine password"));
    problems.check("username", username_problem("x"));
    try {
        problems.throw_if_any();
        // Without this line the test would pass silently if nothing were thrown.
        FAIL() << "nothing was thrown";
    } catch (const ServiceError& error) {
        EXPECT_EQ(error.status(), 400);
        EXPECT_EQ(error.code(), "invalid_request");
        // An assertion rather than an expectation, because the lines below index into the details.
        // They keep the order of the checks.
        ASSERT_EQ(error.details().size(), 2u);
        EXPECT_EQ(error.details()[0].first, "email");
        EXPECT_EQ(error.details()[1].first, "username");
        EXPECT_NE(std::string(error.what()).find("email"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("username"), std::string::npos);
    }
    // With no problem collected, the same call has to return normally, so a form can call it
    // unconditionally.
    FormProblems none;
    EXPECT_NO_THROW(none.throw_if_any());
}

}  // namespace
}  // namespace server
