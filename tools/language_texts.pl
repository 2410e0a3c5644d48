#!/usr/bin/perl
# language_texts.pl FILE...: prints `key = "English text"` for every lookup the sources spell out
# with a literal key and a literal English text (messages, questions, list headings), so that a
# text only a rare message shows still reaches the language files. Windows-1252 bytes as written
# in the sources (\xNN escapes decoded); line breaks written \n as a recording writes them.
use strict;
use warnings;

my $str = qr/"(?:[^"\\\n]|\\.)*"/;
my $lit = qr/$str(?:\s*$str)*/;          # adjacent literals are one string
my $arg = qr/[\w.:]+(?:->\w+)?(?:\(\))?/; # a leading argument that is not a text (lookup, number)

sub decode {
    my ($s) = @_;
    my $out = '';
    while ($s =~ /"((?:[^"\\]|\\.)*)"/g) { $out .= $1; }
    my %esc = (r => "\r", n => "\n", t => "\t");
    $out =~ s/\\(x[0-9A-Fa-f]{1,2}|.)/length($1) > 1 ? chr(hex(substr($1, 1))) : ($esc{$1} \/\/ $1)/ge;
    # As a language file holds it: a backslash doubled, a line break as \n.
    $out =~ s/\\/\\\\/g;
    $out =~ s/\r\n|\r|\n/\\n/g;
    return $out;
}

for my $file (@ARGV) {
    open(my $fh, '<:raw', $file) or die "language_texts: $file: $!\n";
    local $/;
    my $src = <$fh>;
    close $fh;
    $src =~ s{^\s*//[^\n]*}{}mg; # comments show examples, not lookups
    # translate("Key", "Text") (a Translator, also ws.translate, translate_, Translator{}), Tr("Key", "Text"),
    # warn(9, "Key", "Text"), report(o, "Key", "Text", path)...
    while ($src =~ /(?:\b(?:Translate|translate_?|Tr|tr|warn|report|Error)|\bTranslator\s*\{\s*\})\s*\(\s*(?:$arg\s*,\s*){0,2}($lit)\s*,\s*($lit)\s*[,)]/g) {
        print decode($1), ' = "', decode($2), "\"\r\n";
    }
    # translate.key("Text") and the local k("Text"): the text is its own key.
    while ($src =~ /(?:\.key|\bk|\btr)\s*\(\s*(?:$arg\s*,\s*)?($lit)\s*\)/g) {
        my $t = decode($1);
        print $t, ' = "', $t, "\"\r\n";
    }
    # r.messageKey = "Key"; r.messageDefault = "Text"; (a result that carries its message to be
    # looked up where it is shown, like the Tarvo loader's).
    while ($src =~ /\b(\w+)Key\s*=\s*($lit)\s*;\s*(?:\w+\s*(?:\.|->)\s*)?\1Default\s*=\s*($lit)\s*;/g) {
        print decode($2), ' = "', decode($3), "\"\r\n";
    }
    # MissingField{"field", "Key", "Text"}: the export options' checks.
    while ($src =~ /\bMissingField\s*\{\s*$lit\s*,\s*($lit)\s*,\s*($lit)\s*\}/g) {
        print decode($1), ' = "', decode($2), "\"\r\n";
    }
}
