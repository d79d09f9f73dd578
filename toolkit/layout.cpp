#include "layout.h"

#include <charconv>
#include <memory>
#include <optional>

namespace {

// The subset of XML that Designer writes: elements, attributes, text, the five
// named entities and character references, comments, the declaration.
struct TNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<TNode>> children;
    std::string text; // character data directly inside, entities resolved
    int line = 0;

    const std::string *Attribute(std::string_view key) const {
        for (const auto &[k, v] : attributes)
            if (k == key)
                return &v;
        return nullptr;
    }
};

[[noreturn]] void Fail(int line, const std::string &what) {
    throw ELayoutError("layout line " + std::to_string(line) + ": " + what);
}

void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

class TXmlReader {
public:
    explicit TXmlReader(std::string_view text) : text_(text) {}

    std::unique_ptr<TNode> Document() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        SkipMisc();
        if (AtEnd() || Peek() != '<')
            Fail(line_, "no root element");
        auto root = Element();
        SkipMisc();
        if (!AtEnd())
            Fail(line_, "text after the root element");
        return root;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }
    bool Starts(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

    void Advance(std::size_t n = 1) {
        for (std::size_t i = 0; i < n && pos_ < text_.size(); ++i, ++pos_)
            if (text_[pos_] == '\n')
                ++line_;
    }

    void Expect(std::string_view s) {
        if (!Starts(s))
            Fail(line_, "expected '" + std::string(s) + "'");
        Advance(s.size());
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek()))
            Advance();
    }

    void SkipPast(std::string_view end, const char *what) {
        std::size_t found = text_.find(end, pos_);
        if (found == std::string_view::npos)
            Fail(line_, std::string("unterminated ") + what);
        Advance(found + end.size() - pos_);
    }

    // Declaration, comments and white space around the root element.
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (Starts("<?"))
                SkipPast("?>", "declaration");
            else if (Starts("<!--"))
                SkipPast("-->", "comment");
            else
                return;
        }
    }

    std::string Name() {
        std::size_t start = pos_;
        while (!AtEnd()) {
            char c = Peek();
            if (IsSpace(c) || c == '>' || c == '/' || c == '=' || c == '<' || c == '"' || c == '\'')
                break;
            Advance();
        }
        if (pos_ == start)
            Fail(line_, "expected a name");
        return std::string(text_.substr(start, pos_ - start));
    }

    // Resolves the entity at '&'.
    void Entity(std::string &out) {
        std::size_t end = text_.find(';', pos_);
        if (end == std::string_view::npos || end - pos_ > 12)
            Fail(line_, "bad entity");
        std::string_view entity = text_.substr(pos_ + 1, end - pos_ - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            bool hex = entity[1] == 'x';
            std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code,
                                           hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() ||
                code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                Fail(line_, "bad character reference '&" + std::string(entity) + ";'");
            AppendUtf8(out, code);
        } else {
            Fail(line_, "unknown entity '&" + std::string(entity) + ";'");
        }
        Advance(end + 1 - pos_);
    }

    std::unique_ptr<TNode> Element() {
        auto node = std::make_unique<TNode>();
        node->line = line_;
        Expect("<");
        node->name = Name();
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail(line_, "unterminated tag <" + node->name + ">");
            if (Starts("/>")) {
                Advance(2);
                return node;
            }
            if (Peek() == '>') {
                Advance();
                break;
            }
            std::string key = Name();
            SkipSpace();
            Expect("=");
            SkipSpace();
            if (AtEnd() || (Peek() != '"' && Peek() != '\''))
                Fail(line_, "attribute value without quotes");
            char quote = Peek();
            Advance();
            std::string value;
            while (!AtEnd() && Peek() != quote) {
                if (Peek() == '<')
                    Fail(line_, "'<' in an attribute value");
                if (Peek() == '&')
                    Entity(value);
                else {
                    value += Peek();
                    Advance();
                }
            }
            Expect(std::string_view(&quote, 1));
            if (node->Attribute(key))
                Fail(line_, "attribute '" + key + "' given twice");
            node->attributes.emplace_back(std::move(key), std::move(value));
        }
        for (;;) {
            if (AtEnd())
                Fail(node->line, "element <" + node->name + "> is not closed");
            if (Starts("</")) {
                Advance(2);
                std::string closing = Name();
                if (closing != node->name)
                    Fail(line_, "</" + closing + "> closes <" + node->name + ">");
                SkipSpace();
                Expect(">");
                return node;
            }
            if (Starts("<!--"))
                SkipPast("-->", "comment");
            else if (Starts("<![CDATA[")) {
                Advance(9);
                std::size_t end = text_.find("]]>", pos_);
                if (end == std::string_view::npos)
                    Fail(line_, "unterminated CDATA");
                node->text += text_.substr(pos_, end - pos_);
                Advance(end + 3 - pos_);
            } else if (Starts("<?") || Starts("<!"))
                Fail(line_, "unexpected markup");
            else if (Peek() == '<')
                node->children.push_back(Element());
            else if (Peek() == '&')
                Entity(node->text);
            else {
                node->text += Peek();
                Advance();
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

bool IsBlank(const std::string &text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

// An element that holds only text: its text, or a failure naming it.
const std::string &TextOf(const TNode &node) {
    if (!node.children.empty())
        Fail(node.children.front()->line, "unexpected <" + node.children.front()->name +
                                              "> in <" + node.name + ">");
    return node.text;
}

void NoText(const TNode &node) {
    if (!IsBlank(node.text))
        Fail(node.line, "unexpected text in <" + node.name + ">");
}

std::int64_t Integer(const TNode &node) {
    const std::string &text = TextOf(node);
    std::int64_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size())
        Fail(node.line, "'" + text + "' is not an integer");
    return value;
}

int SmallInteger(const TNode &node) {
    std::int64_t value = Integer(node);
    if (value < -1000000 || value > 1000000)
        Fail(node.line, "'" + std::to_string(value) + "' is out of range");
    return static_cast<int>(value);
}

bool Boolean(const TNode &node) {
    const std::string &text = TextOf(node);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    Fail(node.line, "'" + text + "' is not true or false");
}

TLayoutRect Rect(const TNode &node) {
    NoText(node);
    TLayoutRect rect;
    bool seen[4] = {};
    for (const auto &child : node.children) {
        static constexpr const char *fields[] = {"x", "y", "width", "height"};
        int *targets[] = {&rect.x, &rect.y, &rect.width, &rect.height};
        int i = 0;
        while (i < 4 && child->name != fields[i])
            ++i;
        if (i == 4 || seen[i])
            Fail(child->line, "unexpected <" + child->name + "> in <rect>");
        seen[i] = true;
        *targets[i] = SmallInteger(*child);
    }
    for (bool s : seen)
        if (!s)
            Fail(node.line, "<rect> needs x, y, width and height");
    return rect;
}

TLayoutFont Font(const TNode &node) {
    NoText(node);
    TLayoutFont font;
    for (const auto &child : node.children) {
        if (child->name == "family")
            font.family = TextOf(*child);
        else if (child->name == "pointsize")
            font.pointSize = SmallInteger(*child);
        else if (child->name == "bold")
            font.bold = Boolean(*child);
        else
            Fail(child->line, "unexpected <" + child->name + "> in <font>");
    }
    return font;
}

TLayoutProperty Property(const TNode &node) {
    const std::string *name = node.Attribute("name");
    if (!name || name->empty())
        Fail(node.line, "<property> without a name");
    for (const auto &[key, value] : node.attributes)
        if (key != "name" && key != "stdset")
            Fail(node.line, "unexpected attribute '" + key + "' on <property>");
    NoText(node);
    if (node.children.size() != 1)
        Fail(node.line, "property '" + *name + "' needs exactly one value");
    const TNode &value = *node.children.front();
    TLayoutProperty property{*name, {}};
    if (value.name == "string" || value.name == "cstring")
        property.value = TextOf(value);
    else if (value.name == "number")
        property.value = Integer(value);
    else if (value.name == "bool")
        property.value = Boolean(value);
    else if (value.name == "rect")
        property.value = Rect(value);
    else if (value.name == "font")
        property.value = Font(value);
    else
        Fail(value.line, "property '" + *name + "': value type <" + value.name +
                             "> is not understood");
    return property;
}

TLayoutControl Control(const TNode &node) {
    const std::string *className = node.Attribute("class");
    const std::string *name = node.Attribute("name");
    if (!className || className->empty() || !name || name->empty())
        Fail(node.line, "<widget> needs a class and a name");
    NoText(node);
    TLayoutControl control{*className, *name, {}, {}};
    for (const auto &child : node.children) {
        if (child->name == "property") {
            TLayoutProperty property = Property(*child);
            for (const TLayoutProperty &earlier : control.properties)
                if (earlier.name == property.name)
                    Fail(child->line, "property '" + property.name + "' given twice");
            control.properties.push_back(std::move(property));
        } else if (child->name == "widget") {
            control.children.push_back(Control(*child));
        } else {
            Fail(child->line, "unexpected <" + child->name + "> in <widget>");
        }
    }
    return control;
}

// Every control name in the tree, to find duplicates and unknown tab stops.
void CollectNames(const TLayoutControl &control, std::vector<std::string> &names) {
    names.push_back(control.name);
    for (const TLayoutControl &child : control.children)
        CollectNames(child, names);
}

bool Contains(const std::vector<std::string> &names, const std::string &name) {
    for (const std::string &n : names)
        if (n == name)
            return true;
    return false;
}

} // namespace

const TLayoutValue *TLayoutControl::Find(std::string_view propertyName) const {
    for (const TLayoutProperty &property : properties)
        if (property.name == propertyName)
            return &property.value;
    return nullptr;
}

TLayout ReadLayout(std::string_view ui) {
    std::unique_ptr<TNode> root = TXmlReader(ui).Document();
    if (root->name != "ui")
        Fail(root->line, "the root element is <" + root->name + ">, not <ui>");
    NoText(*root);

    TLayout layout;
    std::optional<int> formLine;
    std::vector<std::string> names;
    const TNode *tabstops = nullptr;
    for (const auto &child : root->children) {
        const std::string &element = child->name;
        if (element == "widget") {
            if (formLine)
                Fail(child->line, "a second top-level <widget>");
            formLine = child->line;
            layout.form = Control(*child);
            CollectNames(layout.form, names);
        } else if (element == "tabstops") {
            NoText(*child);
            tabstops = child.get();
        } else if (element == "class" || element == "customwidgets" || element == "resources" ||
                   element == "connections" || element == "author" || element == "comment" ||
                   element == "exportmacro") {
            // Designer's own bookkeeping: nothing a window is built from.
        } else {
            Fail(child->line, "unexpected <" + element + "> in <ui>");
        }
    }
    if (!formLine)
        Fail(root->line, "no <widget> in <ui>");

    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (names[i] == names[j])
                Fail(*formLine, "two controls are named '" + names[i] + "'");

    if (tabstops) {
        for (const auto &stop : tabstops->children) {
            if (stop->name != "tabstop")
                Fail(stop->line, "unexpected <" + stop->name + "> in <tabstops>");
            const std::string &name = TextOf(*stop);
            if (!Contains(names, name) || name == layout.form.name)
                Fail(stop->line, "tab stop '" + name + "' names no control");
            if (Contains(layout.tabOrder, name))
                Fail(stop->line, "tab stop '" + name + "' given twice");
            layout.tabOrder.push_back(name);
        }
    }
    return layout;
}
