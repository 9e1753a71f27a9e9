# A stand-in for quorvik-cli in the modules' unit tests. What it answers
# comes from the JSON file FAKE_QUORVIK_SCENARIO: subcommand -> {"stdout",
# "stderr", "rc", "write"} ("write": the text a snapshot writes into its FILE,
# the last argument). Each run appends {"argv", "password", "stdin"} to the
# JSON-lines file FAKE_QUORVIK_LOG.
import json
import os
import sys

SUBCOMMANDS = ('exec', 'save', 'snapshot', 'diff', 'discard', 'restore', 'run')


def main():
    args = sys.argv[1:]
    subcommand = next((a for a in args if a in SUBCOMMANDS), None)
    with open(os.environ['FAKE_QUORVIK_SCENARIO']) as handle:
        scenario = json.load(handle).get(subcommand, {})
    stdin = '' if sys.stdin is None else sys.stdin.read()
    with open(os.environ['FAKE_QUORVIK_LOG'], 'a') as log:
        log.write(json.dumps({'argv': args, 'password': os.environ.get('QUORVIK_PASSWORD'),
                              'stdin': stdin}) + '\n')
    rc = scenario.get('rc', 0)
    if scenario.get('write') is not None and rc == 0:
        with open(args[-1], 'w') as out:
            out.write(scenario['write'])
        if '--with-secrets' in args:
            os.chmod(args[-1], 0o600)
    sys.stdout.write(scenario.get('stdout', ''))
    sys.stderr.write(scenario.get('stderr', ''))
    sys.exit(rc)


main()
