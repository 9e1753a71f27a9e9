# The options every quorvik.router module shares: which router, its
# password, the pace of the exchanges and the quorvik-cli program.


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  connect_to:
    description:
      - The router's Telnet login as C(HOST:PORT), handed to quorvik-cli as C(--connect-to).
      - Exactly one of I(connect_to) and I(address) is given.
    type: str
  address:
    description:
      - The router's address (its Telnet login on port 23), handed to quorvik-cli as C(--address).
      - Exactly one of I(connect_to) and I(address) is given.
    type: str
  password:
    description:
      - The router's login password. Keep it in a vaulted variable.
      - It reaches quorvik-cli through the environment variable C(QUORVIK_PASSWORD) only, never on a
        command line, and is never logged.
      - When not given, the control node's C(QUORVIK_PASSWORD) is used.
    type: str
    required: true
  pace:
    description:
      - C(fixed) keeps the console's fixed pauses around every exchange (about 0.6 s a line);
        C(prompt) ends each exchange as soon as the router's prompt is back.
      - Choose C(prompt) for a router that answers at once and keeps one prompt.
    type: str
    choices: [fixed, prompt]
    default: fixed
  quorvik_cli:
    description:
      - The quorvik-cli program on the control node, a path or a name looked up on C(PATH).
    type: str
    default: quorvik-cli
notes:
  - The modules run on the control node (C(ansible_connection=local)); the router needs nothing but its
    Telnet login. Each task runs quorvik-cli once or twice for its router, so forks set how many
    routers are worked on at the same time.
  - quorvik-cli's exit status becomes the task's failure, with quorvik-cli's own message in C(msg)
    and its status in C(rc) (1 the password was refused, 2 usage or file error, 3 an exchange failed
    or a restore stopped, 4 a question had no answer, 5 the router refused a change, 6 the router could not
    be reached).
'''
