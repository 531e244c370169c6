// Help texts and the review message file: the `help topics`, `help general
// N` and `messages` sources, their checks, and the bytes of ZI93.H93,
// NYSCRN1.H93, NYSCRN2.H93 and ZI93.MSG.
//
// A help line is encoded as the screens' texts are (dictionary words, runs
// of one character), with the byte 2 where the source switches the
// highlight. The review report that the viewer also shows is copied from
// ZI93.MSG unencoded, so a message line may hold only the plain characters
// that the viewer takes as themselves.
#include "datac/datac.h"
#include "datac/source_util.h"
#include "platform/bytes.h"

namespace {

constexpr char kHighlightMark = '`';
constexpr uint8_t kHighlightByte = 2;
constexpr uint8_t kLineEndByte = 255;
constexpr uint8_t kTextEndByte = '~';
constexpr uint8_t kAnchorByte = '-';
constexpr uint8_t kWordPrefixByte = 175;

// The text after the bar of a "|text" line; false for another line.
bool text_line(const std::string& line, std::string* text) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos || line[i] != '|') return false;
  *text = line.substr(i + 1);
  return true;
}

// Encodes one help line; 0 with a reason when it cannot be stored or would
// be read as something else.
int encode_help_line(const std::string& source, std::string* out, int* columns, std::string* why) {
  std::string encoded;
  int shown = 0;
  size_t start = 0;
  for (;;) {
    size_t mark = source.find(kHighlightMark, start);
    std::string segment = source.substr(start, mark == std::string::npos ? std::string::npos : mark - start);
    std::string pc, part;
    if (!source_text_to_pc(segment, &pc)) {
      *why = "a character that the help files cannot hold";
      return 0;
    }
    if (pc.find(static_cast<char>(kHighlightByte)) != std::string::npos) {
      *why = "the character of code 2 switches the highlight; write ` instead";
      return 0;
    }
    if (!encode_screen_text(pc, 1, &part)) {
      *why = "a character that the help files cannot hold";
      return 0;
    }
    encoded += part;
    shown += static_cast<int>(expand_screen_text(part).size());
    if (mark == std::string::npos) break;
    encoded += static_cast<char>(kHighlightByte);
    // The switch draws a space, except before anything else of the line.
    if (shown > 0) shown += 1;
    start = mark + 1;
  }
  // A line must not start with the byte of an anchor or of the text's end.
  if (!encoded.empty() && (static_cast<uint8_t>(encoded[0]) == kAnchorByte ||
                           static_cast<uint8_t>(encoded[0]) == kTextEndByte)) {
    encoded.insert(encoded.begin(), static_cast<char>(kWordPrefixByte));
  }
  // An empty line is stored as one space, so that its item does not start
  // with the byte that ends it.
  if (encoded.empty()) encoded = " ";
  *out = encoded;
  *columns = shown;
  return 1;
}

struct TopicBuilder {
  std::string bytes;
  int buffer_use = 0;          // what the viewer's buffer holds of it
  int pending_anchors = 0;     // anchors not yet followed by a line
  SourcePos last_anchor;
  int anchors_seen = 0;        // bit n: anchor n given
};

int finish_topic(TopicBuilder* topic, const SourcePos& pos, int number, Diagnostics* diag) {
  if (topic->pending_anchors) {
    report(diag, topic->last_anchor, kErrAnchor, "no line follows the anchor");
    return 0;
  }
  if (topic->buffer_use > kHelpTextBytes) {
    report(diag, pos, kErrHelpSize,
           (number ? "topic " + std::to_string(number) + " needs " : std::string("the text needs ")) +
               std::to_string(topic->buffer_use) + " bytes");
    return 0;
  }
  topic->bytes += static_cast<char>(kTextEndByte);
  return 1;
}

}  // namespace

int parse_help_source(const std::string& file, const std::vector<std::string>& lines,
                      CompiledHelp* out, Diagnostics* diag) {
  *out = CompiledHelp{};
  out->pos = SourcePos{file, 0};
  std::vector<std::string> words;
  int first = first_directive(lines, &words);
  out->pos.line = first;
  if (words.size() == 2 && words[1] == "topics") {
    out->general = 0;
  } else if (words.size() == 3 && words[1] == "general" &&
             parse_int(words[2], 1, kGeneralHelpFileCount, &out->general)) {
  } else {
    report(diag, out->pos, kErrDirective, "\"help topics\" or \"help general 1\" / \"help general 2\"");
    return 0;
  }
  int errors = diag->errors;
  int topic = out->general ? 0 : -1;  // -1: before the first topic
  TopicBuilder builder;
  SourcePos topic_pos = out->pos;
  for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SourcePos pos{file, static_cast<int>(i) + 1};
    std::string text;
    if (text_line(line, &text)) {
      if (topic < 0) {
        report(diag, pos, kErrDirective, "text before the first topic");
        return 0;
      }
      std::string encoded, why;
      int columns = 0;
      if (!encode_help_line(text, &encoded, &columns, &why)) {
        report(diag, pos, kErrHelpText, why);
        continue;
      }
      if (columns > kHelpLineColumns) {
        report(diag, pos, kErrHelpText,
               "the line shows " + std::to_string(columns) + " columns; the viewer shows " +
                   std::to_string(kHelpLineColumns));
        continue;
      }
      builder.bytes += encoded;
      builder.bytes += static_cast<char>(kLineEndByte);
      builder.buffer_use += static_cast<int>(encoded.size()) + 1;
      builder.pending_anchors = 0;
      continue;
    }
    if (is_blank_or_comment(line)) continue;
    words = split_words(line);
    int n = 0;
    if (words.size() == 2 && words[0] == "anchor") {
      if (topic < 0) {
        report(diag, pos, kErrDirective, "anchor before the first topic");
        return 0;
      }
      if (!parse_int(words[1], 0, kHelpLastAnchor, &n)) {
        report(diag, pos, kErrAnchor, words[1]);
        continue;
      }
      if (builder.anchors_seen & (1 << n)) {
        report(diag, pos, kErrAnchor, "anchor " + words[1] + " is given twice");
        continue;
      }
      builder.anchors_seen |= 1 << n;
      builder.bytes += static_cast<char>(kAnchorByte);
      builder.bytes += static_cast<char>(n);
      builder.pending_anchors = 1;
      builder.last_anchor = pos;
    } else if (words.size() == 2 && words[0] == "topic" && !out->general) {
      if (!parse_int(words[1], 1, kHelpTopicCount, &n) || out->have_topic[n]) {
        report(diag, pos, kErrTopic, words[1]);
        return 0;
      }
      if (topic > 0 && finish_topic(&builder, topic_pos, topic, diag)) {
        out->topics[topic] = builder.bytes;
        out->anchors[topic] = builder.anchors_seen;
      }
      builder = TopicBuilder{};
      topic = n;
      topic_pos = pos;
      out->have_topic[n] = 1;
    } else {
      report(diag, pos, kErrSyntax,
             out->general ? "\"anchor N\" or \"|text\"" : "\"topic N\", \"anchor N\" or \"|text\"");
    }
  }
  if (topic >= 0 && finish_topic(&builder, topic_pos, topic, diag)) {
    out->topics[topic] = builder.bytes;
    out->anchors[topic] = builder.anchors_seen;
  }
  return diag->errors == errors;
}

std::string build_help_file(const CompiledHelp& help) {
  if (help.general) return help.topics[0];
  std::string body;
  uint8_t header[kDefinitionHeaderBytes] = {};
  for (int topic = 1; topic <= kHelpTopicCount; ++topic) {
    if (!help.have_topic[topic]) continue;
    put_u32le(header + (topic - 1) * 4, static_cast<uint32_t>(kDefinitionHeaderBytes + body.size()));
    body += help.topics[topic];
  }
  // The 19th offset names no form and stays 0.
  return std::string(reinterpret_cast<const char*>(header), sizeof header) + body;
}

int parse_message_source(const std::string& file, const std::vector<std::string>& lines,
                         CompiledMessages* out, Diagnostics* diag) {
  *out = CompiledMessages{};
  std::vector<std::string> words;
  int first = first_directive(lines, &words);
  out->pos = SourcePos{file, first};
  if (words.size() != 1) {
    report(diag, out->pos, kErrDirective, "\"messages\" stands alone on its line");
    return 0;
  }
  int errors = diag->errors;
  SourcePos message_pos = out->pos;
  auto check_last = [&]() {
    if (!out->codes.empty() && out->texts.back().empty())
      report(diag, message_pos, kErrMessage, "message " + out->codes.back() + " has no text");
  };
  for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SourcePos pos{file, static_cast<int>(i) + 1};
    std::string text;
    if (text_line(line, &text)) {
      if (out->codes.empty()) {
        report(diag, pos, kErrDirective, "text before the first message");
        return 0;
      }
      // The report is read back as a help text: its lines may not start
      // with an item's byte or a message key, and hold only characters
      // that the viewer shows as themselves.
      int plain = !text.empty();
      for (char c : text) plain &= c >= 32 && c <= 125;
      if (!plain || text[0] == '-' || text[0] == '~' || text[0] == '#') {
        report(diag, pos, kErrHelpText,
               text.empty() ? "an empty message line (write one space)"
                            : "message lines hold the characters from space to } and do not start "
                              "with -, ~ or #");
        continue;
      }
      if (static_cast<int>(text.size()) > kHelpLineColumns) {
        report(diag, pos, kErrHelpText,
               "the line holds " + std::to_string(text.size()) + " characters; the viewer shows " +
                   std::to_string(kHelpLineColumns));
        continue;
      }
      out->texts.back().push_back(text);
      continue;
    }
    if (is_blank_or_comment(line)) continue;
    words = split_words(line);
    if (words.size() == 2 && words[0] == "message") {
      check_last();
      const std::string& code = words[1];
      int usable = code.size() <= 8;
      for (char c : code) usable &= (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      for (const std::string& other : out->codes) usable &= other != code;
      if (!usable) report(diag, pos, kErrMessage, code);
      out->codes.push_back(code);
      out->texts.emplace_back();
      message_pos = pos;
    } else {
      report(diag, pos, kErrSyntax, "\"message CODE\" or \"|text\"");
    }
  }
  check_last();
  return diag->errors == errors;
}

std::string build_message_file(const CompiledMessages& messages) {
  std::string text;
  for (size_t m = 0; m < messages.codes.size(); ++m) {
    text += "#" + messages.codes[m] + "\n";
    for (const std::string& line : messages.texts[m]) text += line + "\n";
  }
  return text;
}
