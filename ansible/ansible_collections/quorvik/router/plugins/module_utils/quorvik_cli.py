# Runs quorvik-cli for one router on the control node: the shared options,
# the command line, the password through the environment, the JSON-lines
# records it prints and its exit status as a task's failure.
#
# quorvik-cli's exit statuses: 0 done; 1 the router refused the password;
# 2 usage or script error (or a file that is not a snapshot); 3 an exchange
# failed or a restore stopped; 4 a question with no queued answer; 5 the
# router refused a change; 6 the router could not be reached.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import shutil
import subprocess
import tempfile

from ansible.module_utils.basic import env_fallback

PASSWORD_VARIABLE = 'QUORVIK_PASSWORD'

# What each exit status means, for a failure quorvik-cli printed no message for.
EXIT_MEANINGS = {
    1: 'the router refused the password',
    2: 'quorvik-cli was given something it cannot use (usage, script or file error)',
    3: 'an exchange with the router failed or the restore stopped',
    4: 'the router asked a question that had no answer',
    5: 'the router refused a change',
    6: 'the router could not be reached',
}

# What a snapshot holds as a secret (the password of the PPP line and the
# write communities, one of which is the login password), the way
# quorvik-cli masks them in a snapshot made without --with-secrets.
SECRET_MASK = '********'
SECRET_FIELDS = {'Line Configuration': ('Password',)}
# section -> (column to look at, the value that makes the row's secret, the secret column)
SECRET_CELLS = {'SNMP': ('Access Right', 'Write', 'Community')}

MODULE_KWARGS = dict(
    mutually_exclusive=[('connect_to', 'address')],
    required_one_of=[('connect_to', 'address')],
)


def argument_spec(**options):
    """The shared options, with a module's own options added."""
    spec = dict(
        connect_to=dict(type='str'),
        address=dict(type='str'),
        password=dict(type='str', required=True, no_log=True,
                      fallback=(env_fallback, [PASSWORD_VARIABLE])),
        pace=dict(type='str', choices=['fixed', 'prompt'], default='fixed'),
        quorvik_cli=dict(type='str', default='quorvik-cli'),
    )
    spec.update(options)
    return spec


class CliResult(object):
    """One run of quorvik-cli: its exit status, output and records."""

    def __init__(self, argv, rc, stdout, stderr):
        self.argv = argv
        self.rc = rc
        self.stdout = stdout
        self.stderr = stderr
        self.records, self.other_lines = parse_records(stdout)

    def of_kind(self, kind):
        return [r for r in self.records if r.get('record') == kind]

    def last(self, kind):
        found = self.of_kind(kind)
        return found[-1] if found else None


def parse_records(text):
    """Splits JSON-lines output into its records (objects with a "record"
    member) and the lines that are not records, in order."""
    records = []
    other = []
    for line in text.splitlines():
        stripped = line.strip()
        if not stripped:
            continue
        if stripped.startswith('{'):
            try:
                value = json.loads(stripped)
            except ValueError:
                value = None
            if isinstance(value, dict) and 'record' in value:
                records.append(value)
                continue
        other.append(line)
    return records, other


def record_text(value):
    """A text field of a record as a string. A router text that is not
    UTF-8 comes as {"escaped": TEXT}, TEXT in quorvik-cli's escapes
    (\\ \\r \\n \\t \\xHH): that TEXT is kept, so that no byte is lost."""
    if isinstance(value, dict) and 'escaped' in value:
        return str(value['escaped'])
    if value is None:
        return ''
    return value if isinstance(value, str) else str(value)


def plain_texts(value):
    """A JSON value with every {"escaped": TEXT} in it as its TEXT."""
    if isinstance(value, dict):
        if set(value) == {'escaped'}:
            return record_text(value)
        return dict((key, plain_texts(item)) for key, item in value.items())
    if isinstance(value, list):
        return [plain_texts(item) for item in value]
    return value


def failure_message(result, what):
    """quorvik-cli's own message for a failed run: what it wrote on standard
    error and the boxes it showed (a refused login's "Error" box, a page's
    message), else the notice it showed, else what its exit status means."""
    lines = [line.strip() for line in result.stderr.splitlines() if line.strip()]
    for record in result.records:
        kind = record.get('record')
        if kind in ('box', 'error'):
            text = record_text(record.get('text', record.get('message')))
            caption = record_text(record.get('caption'))
            shown = '%s: %s' % (caption, text) if caption else text
            if text and shown not in lines:
                lines.append(shown)
    if not lines:
        for record in result.of_kind('notice'):
            lines += [record_text(line) for line in record.get('lines') or []]
    if lines:
        return '%s: %s' % (what, ' / '.join(lines))
    meaning = EXIT_MEANINGS.get(result.rc, 'quorvik-cli ended with exit status %s' % result.rc)
    return '%s: %s' % (what, meaning)


class QuorvikCli(object):
    """Runs quorvik-cli for the router a module's options name."""

    def __init__(self, module, runner=None):
        self.module = module
        self._runner = runner or _run_process
        self.program = self._find_program(module.params['quorvik_cli'])

    def _find_program(self, name):
        if os.sep in name:
            if not (os.path.isfile(name) and os.access(name, os.X_OK)):
                self.module.fail_json(msg='quorvik-cli not found or not executable: %s' % name)
            return name
        return self.module.get_bin_path(name, required=True)

    def command_line(self, args, json_records=True):
        """The command line for subcommand `args`: program options first, no
        password on it."""
        params = self.module.params
        argv = [self.program]
        if json_records:
            argv.append('--json')
        argv += ['--pace', params['pace']]
        if params.get('connect_to'):
            argv += ['--connect-to', params['connect_to']]
        else:
            argv += ['--address', params['address']]
        return argv + list(args)

    def environment(self):
        env = dict(os.environ)
        env[PASSWORD_VARIABLE] = self.module.params['password']
        return env

    def run(self, args, json_records=True):
        argv = self.command_line(args, json_records)
        rc, stdout, stderr = self._runner(argv, self.environment())
        return CliResult(argv, rc, stdout, stderr)

    def fail(self, result, what, message=None, **extra):
        """Fails the task with quorvik-cli's message (or `message`) and exit
        status."""
        self.module.fail_json(msg=message or failure_message(result, what), rc=result.rc,
                              reason=EXIT_MEANINGS.get(result.rc, ''),
                              stderr=result.stderr, **extra)

    def snapshot(self, fmt='text', with_secrets=False, directory=None):
        """Reads the router's whole set-up; returns (result, the file's bytes
        or None when the read failed). quorvik-cli writes it into a private
        scratch directory (in `directory`, so that the caller can move it
        into place), which is removed again unless the caller takes the
        file: the path is result.snapshot_path while it exists."""
        scratch = tempfile.mkdtemp(prefix='.quorvik-', dir=directory)
        path = os.path.join(scratch, 'snapshot.json' if fmt == 'json' else 'snapshot.txt')
        args = ['snapshot', '--format', fmt]
        if with_secrets:
            args.append('--with-secrets')
        result = self.run(args + [path])
        result.snapshot_path = path
        result.scratch = scratch
        data = None
        if result.rc == 0 and os.path.isfile(path):
            with open(path, 'rb') as handle:
                data = handle.read()
        return result, data


def remove_scratch(result):
    scratch = getattr(result, 'scratch', None)
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)


def _run_process(argv, env):
    # No terminal: quorvik-cli must never stop to ask for a password.
    process = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=env)
    return (process.returncode,
            process.stdout.decode('utf-8', errors='replace'),
            process.stderr.decode('utf-8', errors='replace'))


def as_text(data):
    """A snapshot's bytes as text for a result (a byte that is not UTF-8
    becomes U+FFFD: results are JSON)."""
    return data.decode('utf-8', errors='replace')


def is_json_snapshot(text):
    """A JSON snapshot's first non-blank byte is '{'."""
    return text.lstrip()[:1] == '{'


def mask_snapshot_json(snapshot):
    """A copy of a JSON snapshot (caption -> fields, or rows) with its
    secrets masked."""
    masked = {}
    for caption, value in snapshot.items():
        if isinstance(value, dict):
            value = dict(value)
            for field in SECRET_FIELDS.get(caption, ()):
                if value.get(field):
                    value[field] = SECRET_MASK
        elif isinstance(value, list) and caption in SECRET_CELLS:
            column, when, cell = SECRET_CELLS[caption]
            rows = []
            for row in value:
                if isinstance(row, dict) and row.get(column) == when and row.get(cell):
                    row = dict(row)
                    row[cell] = SECRET_MASK
                rows.append(row)
            value = rows
        masked[caption] = value
    return masked


def _mask_text_line(section, line):
    key, sep, value = line.partition(' = ')
    if not sep:
        return line
    if key in SECRET_FIELDS.get(section, ()) and value:
        return key + sep + SECRET_MASK
    if section in SECRET_CELLS:
        column, when, cell = SECRET_CELLS[section]
        columns = key.split(' | ')
        # Cells are joined by ' | '; an empty last cell leaves the line
        # ending in ' |'.
        parts = value.split(' |')
        cells = [parts[0]] + [p[1:] if p.startswith(' ') else p for p in parts[1:]]
        if column in columns and cell in columns and len(cells) == len(columns):
            at = columns.index(cell)
            if cells[columns.index(column)] == when and cells[at]:
                parts[at] = (' ' if at else '') + SECRET_MASK
                return key + sep + ' |'.join(parts)
    return line


def mask_snapshot_text(text):
    """A text snapshot with its secrets masked, line for line."""
    section = ''
    out = []
    for line in text.split('\n'):
        stripped = line.rstrip('\r')
        if stripped.startswith('[') and stripped.endswith(']'):
            section = stripped[1:-1]
            out.append(line)
        elif stripped.startswith('#'):
            out.append(line)
        else:
            out.append(_mask_text_line(section, line))
    return '\n'.join(out)


def mask_snapshot(text):
    """Either form of snapshot with its secrets masked; JSON comes back as
    indented JSON, so that a diff shows one field a line."""
    if is_json_snapshot(text):
        try:
            value = json.loads(text)
        except ValueError:
            return text
        if isinstance(value, dict):
            return json.dumps(mask_snapshot_json(value), indent=2, ensure_ascii=False) + '\n'
        return text
    return mask_snapshot_text(text)


def without_comments(text):
    """A text snapshot without its '#' lines (the header says whether the
    secrets are in, which is no difference of the router's set-up)."""
    if is_json_snapshot(text):
        return text
    return '\n'.join(line for line in text.split('\n') if not line.startswith('#')).lstrip('\n')
